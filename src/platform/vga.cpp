// SPDX-License-Identifier: MIT
#include "platform/vga.h"

namespace zv {
namespace {

// The 16 standard colours in 6-bit components: the low intensity is 42, the high
// adds 21, and colour 6 is brown rather than dark yellow.
// clang-format off
constexpr Rgb6 kStandard[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};
// clang-format on

// One turn of the colour wheel of the 256-colour default: 24 hues from blue through
// magenta, red, yellow, green and cyan back towards blue, with the components moving
// between the lowest and the highest of five levels.
void AddWheel(std::array<Rgb6, 256>& p, std::size_t& at, const std::uint8_t (&level)[5]) {
    const std::uint8_t lo = level[0], hi = level[4];
    auto put = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) { p[at++] = Rgb6{r, g, b}; };
    put(lo, lo, hi);
    for (int i = 1; i <= 4; ++i) put(level[i], lo, hi);  // red rises
    for (int i = 3; i >= 1; --i) put(hi, lo, level[i]);  // blue falls
    put(hi, lo, lo);
    for (int i = 1; i <= 4; ++i) put(hi, level[i], lo);  // green rises
    for (int i = 3; i >= 1; --i) put(level[i], hi, lo);  // red falls
    put(lo, hi, lo);
    for (int i = 1; i <= 4; ++i) put(lo, hi, level[i]);  // blue rises
    for (int i = 3; i >= 1; --i) put(lo, level[i], hi);  // green falls
}

}  // namespace

std::array<Rgb6, 256> DefaultPalette() {
    std::array<Rgb6, 256> p{};
    std::size_t at = 0;
    for (const Rgb6& c : kStandard) p[at++] = c;
    // A ramp of 16 grays.
    for (std::uint8_t v : {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63})
        p[at++] = Rgb6{v, v, v};
    // Three brightnesses, each in three saturations; the last 8 entries stay black.
    // clang-format off
    static constexpr std::uint8_t kWheels[9][5] = {
        {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    // clang-format on
    for (const auto& wheel : kWheels) AddWheel(p, at, wheel);
    return p;
}

Rgb8 StandardColour(int index) {
    const Rgb6& c = kStandard[index & 15];
    return Rgb8{Expand6To8(c.r), Expand6To8(c.g), Expand6To8(c.b)};
}

}  // namespace zv
