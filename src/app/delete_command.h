// SPDX-License-Identifier: MIT
#pragma once
namespace zv {
struct Session;
// D: asks "Delete <name> (Y/N)" on the status line and deletes the file under the cursor
// on a Y, then lists the folder again with the tags left on their names.
// Returns false when the answer was not Y: the turn then ends at once, so an Esc
// that cancels the deletion does not also open the quit prompt.
bool DeleteCommand(Session& s);
}  // namespace zv
