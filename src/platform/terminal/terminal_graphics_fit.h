// SPDX-License-Identifier: MIT
#pragma once
// Where the graphics screen goes in the terminal window: the largest area of the
// 4 : 3 shape of a VGA display that fits, centred.
namespace zv {

struct CellArea {
    int top = 0, left = 0, rows = 0, columns = 0;
};

// A picture drawn in device pixels (sixel, kitty) at the top-left corner of `cells`.
struct PixelPlacement {
    CellArea cells;  // the cells the picture covers
    int width = 0;   // its size in device pixels
    int height = 0;
};

// The cells of `area` whose shape is nearest 4 : 3 for cells of the given pixel size,
// as large as fits, centred.
CellArea FitSymbols(CellArea area, int cellWidth, int cellHeight);

// The largest 4 : 3 picture of whole device pixels in `area`, centred on cell
// boundaries. Its last row of cells is left free: a picture that reached the bottom
// row would make some terminals scroll the screen after drawing it.
// A picture larger than the terminal shows (maxWidth x maxHeight, 0 for no limit) is
// made smaller to fit, keeping its shape.
PixelPlacement FitPixels(CellArea area, int cellWidth, int cellHeight, int maxWidth = 0, int maxHeight = 0);

}  // namespace zv
