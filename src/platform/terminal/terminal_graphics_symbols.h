// SPDX-License-Identifier: MIT
#pragma once
// The graphics screen as coloured Unicode block symbols chosen by libchafa, drawn
// cell by cell into the terminal library's screen (so its idea of the screen stays
// right). For every terminal that shows no images: tmux, a plain xterm, the Linux
// console (whose font has only the code-page-437 blocks).
#include <memory>

#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_graphics_fit.h"
#include "platform/vga.h"

namespace zv {

// chafa's symbol map and canvas, kept from one picture to the next of the same size.
struct SymbolCanvas;
struct SymbolCanvasDeleter {
    void operator()(SymbolCanvas* c) const;
};
using SymbolCanvasPtr = std::unique_ptr<SymbolCanvas, SymbolCanvasDeleter>;

// Draws the framebuffer into stdscr over `area`, which the caller fitted to 4 : 3.
void DrawSymbols(const Vga& vga, CellArea area, const TerminalColours& colours, bool linuxConsole,
                 SymbolCanvasPtr& canvas);

}  // namespace zv
