// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_colours.h"

#include <array>
#include <cstdlib>
#include <limits>

namespace zv {

namespace {

// The squared distance is enough because results are only compared with each other; its largest
// value, 3 * 255 * 255 = 195075, fits an int.
int Distance(Rgb8 a, Rgb8 b) {
    int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// The levels of the 6 x 6 x 6 cube of 256-colour terminals.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// Returns the index 0-5, not the level itself. The strict comparison leaves a tie with the lower
// level: 115 is 20 away from both 95 and 135 and gives 1.
int NearestCubeLevel(int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (std::abs(kCubeLevels[static_cast<std::size_t>(i)] - v) <
            std::abs(kCubeLevels[static_cast<std::size_t>(best)] - v))
            best = i;
    return best;
}

// The result is a VGA number, so callers still convert it with AnsiFromVga. On a tie the lower
// number wins.
int NearestVga(Rgb8 c, int count) {
    int best = 0, bestDistance = std::numeric_limits<int>::max();
    for (int v = 0; v < count; ++v) {
        int d = Distance(c, StandardColour(v));
        if (d < bestDistance) best = v, bestDistance = d;
    }
    return best;
}

}  // namespace

// Swaps bits 0 and 2 and keeps green and the bright bit: 12 (bright red) becomes 9.
int AnsiFromVga(int vga) { return (vga & 8) | ((vga & 1) << 2) | (vga & 2) | ((vga & 4) >> 2); }

TerminalLook TextLook(const TerminalColours& t, int vgaFg, int vgaBg) {
    TerminalLook look;
    switch (t.depth) {
        case ColourDepth::Direct:
            look.fg = DirectValue(StandardColour(vgaFg), t.paletteBelow);
            look.bg = DirectValue(StandardColour(vgaBg), t.paletteBelow);
            break;
        case ColourDepth::Sixteen:
            look.fg = AnsiFromVga(vgaFg);
            look.bg = AnsiFromVga(vgaBg);
            break;
        case ColourDepth::Eight:
            // The mask keeps the number within 0-7: foreground 12 becomes 4, then 1, and bold
            // carries the lost bright bit.
            look.fg = AnsiFromVga(vgaFg & 7);
            look.bg = AnsiFromVga(vgaBg & 7);
            look.bold = vgaFg >= 8;
            break;
        case ColourDepth::None:
            // White and the bright colours are light backgrounds: the highlight bar,
            // dialogs. Dark blue, red and black read as the normal background.
            look.fg = -1;
            look.bg = -1;
            look.reverse = vgaBg == 7 || vgaBg >= 8;
            break;
    }
    return look;
}

int DirectValue(Rgb8 c, int paletteBelow) {
    int v = (c.r << 16) | (c.g << 8) | c.b;
    return v < paletteBelow ? 0x010000 | v : v;
}

int NearestOf256(Rgb8 c) {
    // The squared distance is a sum over the channels, so the nearest level of each one gives the
    // nearest cube colour.
    int r = NearestCubeLevel(c.r), g = NearestCubeLevel(c.g), b = NearestCubeLevel(c.b);
    Rgb8 cube{static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(r)]),
              static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(g)]),
              static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(b)])};
    int cubeIndex = 16 + 36 * r + 6 * g + b;
    // The grey ramp 232-255 runs 8, 18, ..., 238.
    int average = (c.r + c.g + c.b) / 3;
    // Adding 5 rounds to the nearest step: 100 gives 9, level 98. Without the upper limit an
    // average of 243 would give step 24, past the ramp's end.
    int step = average < 8 ? 0 : average > 238 ? 23 : (average - 8 + 5) / 10;
    auto level = static_cast<std::uint8_t>(8 + 10 * step);
    // A tie stays with the cube. For 100, 100, 100 the grey 98 (distance 12) beats the cube's 95
    // (distance 75), giving 241.
    if (Distance(c, Rgb8{level, level, level}) < Distance(c, cube)) return 232 + step;
    return cubeIndex;
}

int NearestOf16(Rgb8 c) { return AnsiFromVga(NearestVga(c, 16)); }
int NearestOf8(Rgb8 c) { return AnsiFromVga(NearestVga(c, 8)); }

int ColourNumber(const TerminalColours& t, Rgb8 c) {
    switch (t.depth) {
        case ColourDepth::Direct:
            return DirectValue(c, t.paletteBelow);
        case ColourDepth::Sixteen:
            // Sixteen also covers 256-colour terminals: TextLook keeps to the 16 standard numbers
            // there, while this uses the larger palette.
            return t.colours >= 256 ? NearestOf256(c) : NearestOf16(c);
        case ColourDepth::Eight:
            return NearestOf8(c);
        case ColourDepth::None:
            return -1;
    }
    return -1;
}

// The whole value must match, in lower case; an empty one announces nothing.
bool AnnouncesTrueColour(std::string_view colorterm) {
    return colorterm == "truecolor" || colorterm == "24bit";
}

}  // namespace zv
