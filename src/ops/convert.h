// SPDX-License-Identifier: MIT
#pragma once
namespace zv {
struct Session;
// The "Save File Type" dialog: sets saveType to the type code of the item chosen with
// Enter and returns true; Esc (or a closed window) leaves it with nothing chosen.
bool ChooseSaveType(Session& s);
// ChooseSaveType for F6; when it is left with nothing chosen, the page the dialog
// covered is drawn again.
bool ChooseSaveTypeOrRedraw(Session& s);

// Converts currentName from fileType to saveType through the store; a snapshot source
// passes through the crop editor. Returns false when the source was refused by its
// reader (after the reader's message) or the crop was cancelled: nothing is written
// then, and the status line says why. Leaves the text screen.
bool ConvertFile(Session& s);
// F6: the file under the cursor when nothing is tagged, otherwise every tagged file.
void ConvertCommand(Session& s);
// The second half of ConvertFile: the store written as saveType beside currentName,
// a snapshot grabbed from the full view of the store (in the snapshot's own mode
// when fileType is "BSV").
void SaveConverted(Session& s);
}  // namespace zv
