// SPDX-License-Identifier: MIT
#pragma once
// Graphics modes in the terminal: how the VGA framebuffer (mode 12, 640 x 480 x 16,
// or mode 13, 320 x 200 x 256) reaches the screen, filling as much of the window as
// fits at the 4 : 3 shape of a VGA display. TerminalDisplay calls the two functions
// below and nothing else of the graphics files.
//
// Call contract:
//  - The display calls PresentGraphics when vga.mode is 12 or 13, the model changed
//    since its last present, a present is due (display rate, or before a wait), the
//    window has at least 80 x 25 cells, and every byte of the previous picture has
//    reached the terminal. The display has started colours and, when the previous
//    frame was not graphics (text, a resize), erased the standard screen first.
//  - Symbols are drawn into the ncurses standard screen (stdscr) inside the target
//    area; the display calls doupdate() afterwards. Pixels (sixel, kitty) are
//    appended to `raw`, which the display writes past ncurses after that doupdate();
//    ncurses' idea of the cursor is then wrong, so the display repaints the whole
//    screen when text comes back.
//  - EndGraphics is called when the screen leaves graphics (text again, or the
//    request to enlarge the window), after the last picture has been written: it
//    gives the bytes that take an image away (the kitty image is deleted; sixel
//    pixels are covered by the repaint that follows).
#include <cstdint>
#include <string>

#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_graphics_detect.h"
#include "platform/terminal/terminal_graphics_symbols.h"
#include "platform/vga.h"

namespace zv {

struct GraphicsTarget {
    int top = 0;  // the area of the window to draw in, in cells
    int left = 0;
    int height = 0;
    int width = 0;
    TerminalColours colours;
};

// What the terminal shows of the graphics screen, from one picture to the next.
struct GraphicsScreen {
    GraphicsSupport support;
    bool kittyShown = false;
    std::uint32_t kittyId = 7310;  // ours: any number other programs are unlikely to use
    SymbolCanvasPtr symbols;
};

void PresentGraphics(const Vga& vga, const GraphicsTarget& target, GraphicsScreen& screen, std::string& raw);
std::string EndGraphics(GraphicsScreen& screen);
// What a signal handler writes to take any picture away, whether one is shown or not.
std::string GraphicsRestore(const GraphicsScreen& screen);

}  // namespace zv
