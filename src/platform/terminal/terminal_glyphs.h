// SPDX-License-Identifier: MIT
#pragma once
// How a code-page-437 character is shown on a terminal: as its Unicode glyph where the
// locale's character set is UTF-8, else as a character of the terminal's line-drawing
// set (the alternate character set of the terminal description) for the lines,
// blocks and arrows, and plain ASCII for the rest, so that a terminal running in a
// single-byte character set still shows a whole frame and readable names.
#include <cstdint>

namespace zv {

struct Glyph {
    char32_t unicode = 0;  // set for a UTF-8 terminal
    char lineDrawing = 0;  // else: the terminfo letter of a line-drawing character ('q', 'x', 'l', ...)
    char ascii = 0;        // else: a printable ASCII character
};

Glyph TerminalGlyph(std::uint8_t cp437, bool unicode);

}  // namespace zv
