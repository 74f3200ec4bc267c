// SPDX-License-Identifier: MIT
#pragma once
namespace zv {
struct Session;
// The frame editor for a snapshot on the graphics screen: "1", "2", "3" choose what the
// arrows move (first corner, second corner, whole frame), "+" and "-" the step (1-10),
// Enter takes the rectangle between the corners, whichever corner is which, reads its
// pixels back into the store and redraws the browser on the text screen; it returns
// true. Esc takes nothing: the browser is drawn again with "Crop cancelled: nothing
// written" on the status line, and it returns false. The frame and a caption of the
// editor's state and keys are shown with the snapshot (platform/picture_marks.h).
bool EditCrop(Session& s);
// What Enter does in the editor: the screen rectangle from (x1, y1) to (x2, y2), within
// the 320 x 200 area, becomes the store's picture, and the browser is drawn again.
void KeepRectangle(Session& s, int x1, int y1, int x2, int y2);
}  // namespace zv
