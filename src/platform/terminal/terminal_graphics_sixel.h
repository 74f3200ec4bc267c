// SPDX-License-Identifier: MIT
#pragma once
// A sixel encoder for the VGA framebuffer. The framebuffer is already indexed, so
// the palette registers are the DAC entries themselves: no colour is quantised, and
// the picture has exactly the pixel size asked for (no rounding to bands of six).
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/indexed_picture.h"
#include "platform/vga.h"

namespace zv {

// The whole sixel sequence (DCS ... ST) showing the picture scaled to outWidth x
// outHeight device pixels, every output pixel taking the colour of the source pixel
// it falls on. Only the colours the picture uses get a register. Appends to `out`.
// A terminal with fewer than 256 colour registers gets registers 0 to registers - 1
// only: the colours used are numbered from 0, and where there are more of them than
// registers, the most used ones are kept and every other pixel takes the nearest.
void EncodeSixel(const IndexedPicture& picture, int outWidth, int outHeight, std::string& out,
                 int registers = 256);

// The register each palette index is shown with, and the colour of each register,
// for a terminal with `registers` registers (see EncodeSixel).
struct SixelRegisters {
    std::array<std::uint8_t, 256> of{};  // palette index -> register
    std::array<Rgb6, 256> colour{};      // register -> colour
};
SixelRegisters AssignRegisters(const IndexedPicture& picture, int registers);

// The sixel colour of a 6-bit DAC entry: "#index;2;r;g;b" with percentages.
std::string SixelColour(int index, Rgb6 colour);

}  // namespace zv
