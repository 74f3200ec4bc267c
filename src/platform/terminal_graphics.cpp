// Graphics as coloured half blocks: every cell shows two pixel rows, the upper one
// as the foreground of U+2580 and the lower one as the background. The picture keeps
// the 4 : 3 shape of the VGA screen, scaled to fit the window by picking the nearest
// pixel. It shows what is on the screen at a glance, no more; richer output belongs
// in this file alone.
#include "platform/terminal_graphics.h"

#include <curses.h>

#include <algorithm>
#include <array>

namespace zv {

namespace {

constexpr wchar_t kUpperHalf[] = {L'\u2580', L'\0'};
constexpr wchar_t kBlank[] = {L' ', L'\0'};
// Shades for terminals without colour, from dark to light.
constexpr wchar_t kShades[] = {L' ', L'\u2591', L'\u2592', L'\u2593', L'\u2588'};

void Put(int row, int column, const wchar_t* glyph, int pair) {
    cchar_t cell;
    setcchar(&cell, glyph, A_NORMAL, 0, &pair);
    mvwadd_wchnstr(stdscr, row, column, &cell, 1);
}

int Luminance(Rgb8 c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

}  // namespace

bool PresentGraphics(const Vga& vga, const GraphicsTarget& target) {
    if (vga.width <= 0 || vga.height <= 0 || target.width <= 0 || target.height <= 0) return false;

    // Half-cell pixels are about square; the picture is 4 wide for 3 high.
    int width = std::min(target.width, target.height * 2 * 4 / 3);
    int halfRows = std::min(target.height * 2, width * 3 / 4) & ~1;
    int rows = halfRows / 2;
    int top = target.top + (target.height - rows) / 2;
    int left = target.left + (target.width - width) / 2;

    std::array<Rgb8, 256> rgb;
    std::array<int, 256> number;
    for (std::size_t i = 0; i < 256; ++i) {
        const Rgb6& p = vga.palette[i];
        rgb[i] = {Expand6To8(p.r), Expand6To8(p.g), Expand6To8(p.b)};
        number[i] = ColourNumber(target.colours, rgb[i]);
    }
    bool mono = target.colours.depth == ColourDepth::None;
    int black = mono ? 0 : alloc_pair(ColourNumber(target.colours, {}), ColourNumber(target.colours, {}));

    // The border around the picture is black, as on the VGA.
    for (int r = 0; r < target.height; ++r)
        for (int c = 0; c < target.width; ++c) Put(target.top + r, target.left + c, kBlank, black);

    auto pixel = [&](int x, int y) {
        return vga.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(vga.width) +
                          static_cast<std::size_t>(x)];
    };
    for (int r = 0; r < rows; ++r) {
        int yTop = (2 * r * 2 + 1) * vga.height / (2 * halfRows);
        int yBottom = ((2 * r + 1) * 2 + 1) * vga.height / (2 * halfRows);
        for (int c = 0; c < width; ++c) {
            int x = (2 * c + 1) * vga.width / (2 * width);
            std::uint8_t upper = pixel(x, yTop), lower = pixel(x, yBottom);
            if (mono) {
                int light = (Luminance(rgb[upper]) + Luminance(rgb[lower])) / 2;
                wchar_t shade[] = {kShades[light * 5 / 256], L'\0'};
                Put(top + r, left + c, shade, 0);
            } else {
                Put(top + r, left + c, kUpperHalf, alloc_pair(number[upper], number[lower]));
            }
        }
    }
    return false;
}

}  // namespace zv
