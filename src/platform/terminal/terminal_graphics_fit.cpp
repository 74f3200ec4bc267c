// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_graphics_fit.h"

#include <algorithm>

namespace zv {

// Fits a 4 : 3 shape into a centred rectangle of cells, either in whole cells or in device pixels
// whose covering cells are then rounded up.
CellArea FitSymbols(CellArea area, int cellWidth, int cellHeight) {
    if (area.rows <= 0 || area.columns <= 0 || cellWidth <= 0 || cellHeight <= 0)
        return {area.top, area.left, 0, 0};
    // columns * cellWidth : rows * cellHeight = 4 : 3, rounded to whole cells.
    int columns = std::min(area.columns, (8 * area.rows * cellHeight + 3 * cellWidth) / (6 * cellWidth));
    // Rows follow from the columns already chosen, so a narrow area shrinks both: 80 columns by 25
    // rows of 8 x 16 cells give 67 columns and 25 rows.
    int rows = std::min(area.rows, (6 * columns * cellWidth + 4 * cellHeight) / (8 * cellHeight));
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    return {area.top + (area.rows - rows) / 2, area.left + (area.columns - columns) / 2, rows, columns};
}

PixelPlacement FitPixels(CellArea area, int cellWidth, int cellHeight, int maxWidth, int maxHeight) {
    PixelPlacement p;
    const int usableRows = area.rows - 1;
    if (usableRows <= 0 || area.columns <= 0 || cellWidth <= 0 || cellHeight <= 0) return p;
    int widest = area.columns * cellWidth;
    int highest = usableRows * cellHeight;
    if (maxWidth > 0) widest = std::min(widest, maxWidth);
    if (maxHeight > 0) highest = std::min(highest, maxHeight);
    // The tighter side decides: 640 x 384 usable pixels give min(640, 512) = 512 wide and 384
    // high, which is 64 x 24 cells of 8 x 16.
    p.width = std::min(widest, highest * 4 / 3);
    p.height = p.width * 3 / 4;
    const int columns = (p.width + cellWidth - 1) / cellWidth;
    const int rows = (p.height + cellHeight - 1) / cellHeight;
    p.cells = {area.top + (usableRows - rows) / 2, area.left + (area.columns - columns) / 2, rows, columns};
    return p;
}

}  // namespace zv
