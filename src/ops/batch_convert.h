// SPDX-License-Identifier: MIT
#pragma once
namespace zv {
struct Session;
// F6 with files tagged: the "Save File Type" dialog, then every tagged file in page
// order, the cursor on each as its turn comes. A refusal's or a failure's message
// waits for a key beside its file; Esc there (or a closed window) ends the batch, and
// so does a full disk, at once. The list is read again at the end, the tags on their
// names, on page 1, and the status line says how many were converted.
void ConvertTagged(Session& s);
}  // namespace zv
