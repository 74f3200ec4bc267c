#pragma once
// Graphics modes in the terminal: how the VGA framebuffer (mode 12, 640 x 480 x 16,
// or mode 13, 320 x 200 x 256) reaches the screen. TerminalDisplay calls
// PresentGraphics and nothing else of this file, so the way of drawing (coloured
// symbols, sixel, kitty images) can change here without touching the display.
//
// Call contract:
//  - The display calls PresentGraphics when vga.mode is 12 or 13, the model changed
//    since its last present and a present is due (display rate, or before a wait),
//    and the window has at least 80 x 25 cells. The display has started colours and
//    set up the screen; when the previous frame was not graphics (text, a resize) it
//    has erased the standard screen first.
//  - PresentGraphics draws the frame into the ncurses standard screen (stdscr)
//    inside the target area. It may use alloc_pair() for colour pairs and
//    ColourNumber(target.colours, ...) for colour numbers; the text screen shares them.
//  - After it returns the display calls doupdate(). An implementation that writes an
//    image past ncurses (sixel, kitty) calls doupdate() itself first, then writes to
//    target.outFd (translating nothing: the terminal is in raw output), and returns
//    true: ncurses' idea of the screen is then wrong, and the display repaints the
//    whole screen at its next text present.
#include "platform/terminal_colours.h"
#include "platform/vga.h"

namespace zv {

struct GraphicsTarget {
    int top = 0;      // the area of the window to draw in, in cells
    int left = 0;
    int height = 0;
    int width = 0;
    TerminalColours colours;
    int outFd = -1;   // the terminal, for images written past ncurses
};

// Returns true when it wrote past ncurses (see above).
bool PresentGraphics(const Vga& vga, const GraphicsTarget& target);

}  // namespace zv
