// SPDX-License-Identifier: MIT
#pragma once
// The menu dialogs of the browser (the type to list, the type to save as): a box over
// the grid with a title and one item a row, a highlight bar that Up and Down move
// without wrapping, ended by Enter (a choice) or Esc (none).
#include <span>
#include <string_view>

namespace zv {

struct Session;

// The box and its items as a pass of the dialog shows them, with the bar on `bar`.
void DrawMenuDialog(Session& s, std::string_view title, std::span<const std::string_view> items, int bar);

// Draws the box, then polls until Enter. Each pass shows the bar on the item of
// `firstBar` (1-based; 0 none) in the first pass and on menuRow as it stood before the
// key just read in the others, then applies the key to menuRow, which starts at 1.
// Returns true with menuRow on the chosen item and lastKey holding Enter; false, with
// lastKey empty, after Esc or when the window was closed: nothing is chosen. The box
// is left on the screen for the caller's redraw to cover.
bool RunMenuDialog(Session& s, std::string_view title, std::span<const std::string_view> items, int firstBar);

}  // namespace zv
