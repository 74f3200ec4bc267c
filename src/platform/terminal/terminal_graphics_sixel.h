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
void EncodeSixel(const IndexedPicture& picture, int outWidth, int outHeight, std::string& out);

// The sixel colour of a 6-bit DAC entry: "#index;2;r;g;b" with percentages.
std::string SixelColour(int index, Rgb6 colour);

}  // namespace zv
