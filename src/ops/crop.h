#pragma once
namespace zv {
struct Session;
// The frame editor for a snapshot on the graphics screen: "1", "2", "3" choose what the
// arrows move (first corner, second corner, whole frame), "+" and "-" the step (1-10),
// Enter takes the rectangle between the corners, whichever corner is which, reads its
// pixels back into the store and redraws the browser on the text screen.
void EditCrop(Session& s);
}  // namespace zv
