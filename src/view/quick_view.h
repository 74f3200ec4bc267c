// SPDX-License-Identifier: MIT
#pragma once
namespace zv {
struct Session;
// Draws the image coarse to fine: filled boxes of 9 x 9, 5 x 5 and 3 x 3 pixels in the
// colour of their top-left pixel every 8, 4 and 2 pixels, then every pixel; the
// keyboard is polled before every box and pixel.
void ShowQuickView(Session& s);
void QuickViewCommand(Session& s);  // F5
}  // namespace zv
