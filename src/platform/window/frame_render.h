// SPDX-License-Identifier: MIT
#pragma once
// The machine's screen as an RGB picture of the mode's own size, without any window:
// the text screen as 640 x 400 (80 x 25 cells of the 8 x 16 font, in the 16 VGA text
// colours), mode 13 as 320 x 200 and mode 12 as 640 x 480, each framebuffer index
// through the 6-bit palette. The window shows this picture stretched to 4:3; a
// screenshot tool can write it as it is.
//
// The text cursor is not drawn: the program keeps it hidden, as it did on the machine
// it was written for.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vga.h"

namespace zv {

struct TextScreen;
struct Font8x16;

struct RgbFrame {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row, top row first
};

inline std::uint32_t PackRgb(Rgb8 c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }
inline Rgb8 PixelAt(const RgbFrame& f, int x, int y) {
    const std::uint32_t p = f.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) +
                                     static_cast<std::size_t>(x)];
    return Rgb8{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                static_cast<std::uint8_t>(p)};
}

// The text screen's picture: 640 x 400.
void RenderText(const TextScreen& text, const Font8x16& font, RgbFrame& out);
// A graphics mode's framebuffer through its palette, at the framebuffer's size, with
// the marked rectangle's outline over it (platform/picture_marks.h).
void RenderGraphics(const Vga& vga, RgbFrame& out);
// A picture's caption (platform/picture_marks.h) as rows of 8 x 16 glyphs, as wide as
// its longest line: the first line in white, the rest in light gray, on black.
void RenderCaption(const std::vector<std::string>& lines, const Font8x16& font, RgbFrame& out);
// Whichever of the two the VGA's mode shows (mode 0: the text screen).
void RenderScreen(const TextScreen& text, const Vga& vga, const Font8x16& font, RgbFrame& out);

}  // namespace zv
