// SPDX-License-Identifier: MIT
#pragma once
// A worker's session made ready for its next file: the records and the screens as a
// fresh run has them, so that what is written for a file never depends on the files
// converted before it on the same worker.
namespace zv {

struct Session;

// The browser record, the image store, the text screen and the VGA state made fresh
// where they stand; the machine's files, folder, display and pace stay.
void MakeRecordsFresh(Session& s);

}  // namespace zv
