// SPDX-License-Identifier: MIT
#pragma once
// The VGA adapter as plain state: the current mode, an indexed framebuffer and the
// 256-entry palette of 6-bit components.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv {

struct Rgb6 {
    std::uint8_t r = 0, g = 0, b = 0;  // each 0-63
    bool operator==(const Rgb6&) const = default;
};

// A rectangle of screen pixels, both corners included.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PixelRect&) const = default;
};

struct Vga {
    int mode = 0;                      // 0 text, 12 = 640x480x16, 13 = 320x200x256
    int width = 0, height = 0;         // 0 x 0 in text mode
    std::vector<std::uint8_t> pixels;  // width * height colour indexes, row by row
    std::array<Rgb6, 256> palette{};   // the DAC
    // What a display shows with the picture while the user works on it, not part of
    // the framebuffer (platform/picture_marks.h): a rectangle being chosen, drawn over
    // the picture, and lines of text shown beside or below it, never over it. A mode
    // set takes both away.
    std::optional<PixelRect> mark;
    std::vector<std::string> caption;
};

// The default palette a graphics mode starts with (the standard 16 colours first).
std::array<Rgb6, 256> DefaultPalette();

// The 16 standard colours as 8-bit RGB, for presenting the text screen.
struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8&) const = default;
};
Rgb8 StandardColour(int index);  // 0-15
inline std::uint8_t Expand6To8(std::uint8_t v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }

}  // namespace zv
