// SPDX-License-Identifier: MIT
#pragma once
// VGA graphics services over the machine's VGA state. Every one of them fails with
// "Illegal function call" on the text screen (mode 0), except SetScreenMode.
#include <array>
#include <cstdint>
#include <span>

namespace zv {

struct Machine;

// 0 text, 12 = 640 x 480 x 16, 13 = 320 x 200 x 256. Entering a graphics mode gives
// a screen of colour 0 with the default palette; the mode already set changes nothing;
// 0 from a graphics mode is SetTextMode. Other modes are "Illegal function call".
void SetScreenMode(Machine& m, int mode);
// Packed values blue * 65536 + green * 256 + red; mode 13 takes all 256, mode 12
// the first 16 (the rest is not looked at). A component above 63 is "Illegal function
// call", and then nothing is loaded.
void SetPalette(Machine& m, std::span<const std::int32_t, 256> values);
// Coordinates round to the nearest integer, halves to even; off-screen points are
// ignored. In mode 12 a colour above 15 is drawn as 15 (in mode 13 above 255 as 255);
// a negative colour is "Illegal function call".
void SetPixel(Machine& m, double x, double y, int colour);
int GetPixel(const Machine& m, double x, double y);  // -1 off the screen
// Outline or filled rectangle covering both corners, given in either order; only what
// lies on the screen is drawn.
void DrawBox(Machine& m, double x1, double y1, double x2, double y2, int colour, bool filled);
// Copies the rectangle between the corners (both included) into the start of buffer,
// in the grab layout of the current mode; returns the number of bytes the grab takes.
// Fails when the grab would not fit in the buffer or a corner is off the screen; the
// buffer is then untouched.
std::size_t GrabRect(Machine& m, double x1, double y1, double x2, double y2, std::span<std::uint8_t> buffer);
// Draws a grab back with its top-left corner at (x, y), its size taken from its first
// four bytes (in mode 13 the bit width divided by 8). Fails, drawing nothing, when it
// does not fit on the screen or the buffer is shorter than its size says.
void PutGrab(Machine& m, double x, double y, std::span<const std::uint8_t> buffer);
// The bytes a grab takes are GrabBytes (platform/vga_modes.h).

}  // namespace zv
