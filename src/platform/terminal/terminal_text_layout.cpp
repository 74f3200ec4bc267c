// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_text_layout.h"

namespace zv {
namespace {

// The vertical lines of code page 437, single and double.
bool IsVerticalLine(std::uint8_t ch) { return ch == 179 || ch == 186; }
// A blank: space, NUL and the non-breaking space all show as nothing.
bool IsBlank(std::uint8_t ch) { return ch == 32 || ch == 0 || ch == 255; }

bool IsBlankInterior(const TextScreen& t, int row) {
    if (!IsVerticalLine(CellAt(t, row, 1).ch) || !IsVerticalLine(CellAt(t, row, kTextColumns).ch))
        return false;
    const std::uint8_t bg = CellAt(t, row, 2).bg;
    for (int c = 2; c < kTextColumns; ++c) {
        const Cell& cell = CellAt(t, row, c);
        if (!IsBlank(cell.ch) || cell.bg != bg) return false;
    }
    return true;
}

}  // namespace

int RowToLeaveOut(const TextScreen& screen) {
    // Row 1 and row 25 are the frame's top and the status line: never interior.
    for (int row = kTextRows - 1; row >= 2; --row)
        if (IsBlankInterior(screen, row)) return row;
    return 0;
}

std::optional<TextLayout> LayOutText(const TextScreen& screen, int rows, int columns) {
    if (columns < kTextColumns || rows < kTextRows - 1) return std::nullopt;
    TextLayout layout;
    layout.left = (columns - kTextColumns) / 2;
    if (rows >= kTextRows) {
        layout.top = (rows - kTextRows) / 2;
        return layout;
    }
    layout.omitted = RowToLeaveOut(screen);
    if (layout.omitted == 0) return std::nullopt;
    return layout;
}

int WindowRowOf(const TextLayout& layout, int row) {
    if (layout.omitted == 0 || row < layout.omitted) return layout.top + row - 1;
    if (row == layout.omitted) return -1;
    return layout.top + row - 2;
}

std::optional<TextPosition> ScreenCellAt(const TextLayout& layout, int y, int x) {
    const int column = x - layout.left + 1;
    int row = y - layout.top + 1;
    if (layout.omitted != 0 && row >= layout.omitted) ++row;
    if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return std::nullopt;
    return TextPosition{row, column};
}

}  // namespace zv
