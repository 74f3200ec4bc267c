// SPDX-License-Identifier: MIT
#pragma once
// Where the 80 x 25 text screen stands in the terminal window, and which cell of the
// screen a window cell shows.
//
// A window of 80 x 25 or more shows the whole screen, centred. A window of exactly 24
// rows, the size most terminals open at, shows it with one row left out: a row that
// is blank frame interior on the current screen (a frame character at both ends,
// blanks between), which the screen loses nothing by. The lowest such row is taken,
// so that the rows above it keep their places while the screen changes. A screen
// with no such row does not fit, and neither does a smaller window.
#include <optional>

#include "platform/text_screen.h"

namespace zv {

struct TextLayout {
    int top = 0;      // the window row (from 0) of the screen's first row
    int left = 0;     // the window column (from 0) of the screen's first column
    int omitted = 0;  // the screen row (1-25) left out, 0 when none
};

// The row of `screen` that can be left out, 0 when it has none.
int RowToLeaveOut(const TextScreen& screen);

// How `screen` fits a window of rows x columns; nullopt when it does not.
std::optional<TextLayout> LayOutText(const TextScreen& screen, int rows, int columns);

// The window row (from 0) that shows screen row `row` (1-25); -1 for the omitted row.
int WindowRowOf(const TextLayout& layout, int row);

struct TextPosition {
    int row = 0;     // 1-25
    int column = 0;  // 1-80
};
// The screen cell shown at window cell (y, x), counted from 0; nullopt outside the
// screen.
std::optional<TextPosition> ScreenCellAt(const TextLayout& layout, int y, int x);

}  // namespace zv
