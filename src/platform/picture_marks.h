// SPDX-License-Identifier: MIT
#pragma once
// What the program shows with a picture without drawing it into the framebuffer: the
// rectangle the user is choosing (the crop editor's frame) and a caption of short
// lines (what the editor is doing and its keys). The framebuffer keeps the picture's
// own pixels, so whatever is read back from the screen is the picture alone.
//
// Every display presents both while the VGA is in a graphics mode: the rectangle's
// outline over the picture in colours that stand out from what they cover (drawn at
// the display's own resolution where pixels are coarse, as with block symbols), the
// caption outside the picture (rows below it in a terminal; in a window, the black
// below the picture where it fits, and the window's title).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vga.h"

namespace zv {

struct Machine;

// The rectangle between two corners given in either order, both included. A change
// raises the machine's change counter; setting what is already marked does not.
void MarkRect(Machine& m, int x1, int y1, int x2, int y2);
void SetCaption(Machine& m, std::vector<std::string> lines);
// Takes the rectangle and the caption away (a mode set does this too).
void ClearMarks(Machine& m);

// For displays. The palette entries of the shown mode (16 in mode 12, 256 in mode
// 13) that are darkest and lightest, by luminance.
struct MarkColours {
    std::uint8_t dark = 0, light = 15;
};
MarkColours MarkColoursOf(const Vga& vga);
// Whether the pixel lies on the outline of the marked rectangle.
bool OnMark(const Vga& vga, int x, int y);
// The framebuffer with the marked rectangle's outline drawn in: on each outline pixel
// the darkest entry where the pixel under it is light, the lightest where it is dark.
// Without a mark, the framebuffer as it is.
std::vector<std::uint8_t> PixelsWithMark(const Vga& vga);
// Calls paint(x, y) once for each pixel of the rectangle's outline, the top and
// bottom rows first, then the sides between them.
template <typename Paint>
void ForEachOutlinePixel(const PixelRect& r, Paint paint) {
    for (int x = r.left; x <= r.right; ++x) {
        paint(x, r.top);
        if (r.bottom != r.top) paint(x, r.bottom);
    }
    for (int y = r.top + 1; y < r.bottom; ++y) {
        paint(r.left, y);
        if (r.right != r.left) paint(r.right, y);
    }
}
// The luminance of a colour, 0-255 (Rec. 601 weights).
int Luminance(Rgb8 c);
int Luminance(Rgb6 c);
// The caption's lines joined into one, for a display that has a single line for it.
std::string CaptionLine(const Vga& vga);

}  // namespace zv
