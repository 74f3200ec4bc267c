// SPDX-License-Identifier: MIT
#pragma once
// How a terminal shows the 16 colours of the text screen, and any colour of the
// VGA palette for graphics, at the colour depth the terminal has.
#include <string_view>

#include "platform/vga.h"

namespace zv {

enum class ColourDepth {
    None,     // no colour: reverse video stands for the light backgrounds
    Eight,    // 8 colours: bright foregrounds through bold, bright backgrounds dimmed
    Sixteen,  // the 16 standard terminal colours; their look is the user's palette
    Direct,   // 24-bit colour: every colour exact
};

// The standard terminal colour (0-15) that names the same colour as a VGA colour
// number: VGA counts blue, green, red from bit 0, the terminal red, green, blue.
int AnsiFromVga(int vga);

// Colour numbers as the terminal library takes them: ANSI numbers, or 0xRRGGBB
// values at Direct depth.
struct TerminalLook {
    int fg = 0;
    int bg = 0;
    bool bold = false;     // Eight: the bright half of the foreground colours
    bool reverse = false;  // None: a light background
};

// What the started terminal can show.
struct TerminalColours {
    ColourDepth depth = ColourDepth::Sixteen;
    int colours = 16;      // as the terminal description counts them
    int paletteBelow = 8;  // Direct: values below this are sent as palette colours
};

TerminalLook TextLook(const TerminalColours& t, int vgaFg, int vgaBg);

// The terminal colour number nearest to an RGB colour, for graphics: exact at Direct
// depth, the colour cube on 256-colour terminals, else the nearest standard colour.
// -1 at depth None.
int ColourNumber(const TerminalColours& t, Rgb8 c);

// 0xRRGGBB as a direct-colour terminal description takes it. Those descriptions send
// the lowest values (0-7, in some 0-15 or 0-255) as palette colours, so pure black
// would come out as the user's palette black; such a value is sent with one step of
// red added (0x010000), which no eye tells from the colour asked for.
int DirectValue(Rgb8 c, int paletteBelow);

int NearestOf256(Rgb8 c);  // 16-255 of the 256-colour cube and grey ramp
int NearestOf16(Rgb8 c);   // ANSI number of the nearest standard VGA colour
int NearestOf8(Rgb8 c);    // the same among the eight dark ones

// COLORTERM announces 24-bit colour with "truecolor" or "24bit".
bool AnnouncesTrueColour(std::string_view colorterm);

}  // namespace zv
