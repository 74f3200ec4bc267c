// SPDX-License-Identifier: MIT
// Chooses between symbols and pixels, and places the picture in the window.
#include "platform/terminal/terminal_graphics.h"

#include <curses.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/picture_marks.h"
#include "platform/terminal/terminal_caption.h"
#include "platform/terminal/terminal_graphics_fit.h"
#include "platform/terminal/terminal_graphics_kitty.h"
#include "platform/terminal/terminal_graphics_sixel.h"

namespace zv {

namespace {

void EraseToBlack(const GraphicsTarget& t) {
    const int black = ColourNumber(t.colours, {});
    int pair = t.colours.depth == ColourDepth::None ? 0 : alloc_pair(black, black);
    if (pair < 0) pair = 0;
    cchar_t blank;
    const wchar_t space[] = {L' ', L'\0'};
    setcchar(&blank, space, A_NORMAL, 0, &pair);
    for (int r = 0; r < t.height; ++r)
        for (int c = 0; c < t.width; ++c) mvwadd_wchnstr(stdscr, t.top + r, t.left + c, &blank, 1);
}

void AppendCursorTo(std::string& raw, int row, int column) {
    raw += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// Some terminals (Konsole) show their own background in the part of a cell that a
// sixel picture leaves uncovered, a strip beside the black border. Where the picture
// does not end on cell boundaries, a black sixel of the whole cells goes under it
// (a few bytes a band), as large as the terminal shows.
void UnderlayWholeCells(const PixelPlacement& p, const GraphicsSupport& g, std::string& raw) {
    int width = p.cells.columns * g.cellWidth, height = p.cells.rows * g.cellHeight;
    if (g.sixelMaxWidth > 0) width = std::min(width, g.sixelMaxWidth);
    if (g.sixelMaxHeight > 0) height = std::min(height, g.sixelMaxHeight);
    if (width == p.width && height == p.height) return;
    static const std::array<Rgb6, 256> kBlack{};
    static const std::uint8_t kPixel = 0;
    EncodeSixel({std::span(&kPixel, 1), 1, 1, &kBlack}, width, height, raw, 256);
    AppendCursorTo(raw, p.cells.top, p.cells.left);
}

}  // namespace

void PresentGraphics(const Vga& vga, const GraphicsTarget& target, GraphicsScreen& screen, std::string& raw) {
    if (vga.width <= 0 || vga.height <= 0 || target.width <= 0 || target.height <= 0) return;
    const GraphicsSupport& g = screen.support;
    // The border around the picture is black, as on the VGA. ncurses sends only the
    // cells that changed, so after the first picture this costs nothing.
    EraseToBlack(target);
    // The caption's rows are below the picture, which is made smaller to leave them
    // (at most half the window: a picture is what the screen is for).
    const int captionRows =
        std::min(static_cast<int>(WrapCaption(vga.caption, target.width).size()), target.height / 2);
    const int captionTop = target.top + target.height - captionRows;
    CellArea window{target.top, target.left, target.height - captionRows, target.width};

    if (g.protocol == GraphicsProtocol::Symbols) {
        // Cells of unknown size are taken as twice as high as wide.
        const int cw = g.cellWidth > 0 ? g.cellWidth : 1, ch = g.cellHeight > 0 ? g.cellHeight : 2;
        const CellArea area = FitSymbols(window, cw, ch);
        DrawSymbols(vga, area, target.colours, g.linuxConsole, screen.symbols);
        DrawCaption(vga.caption, captionTop, area.left, target.width, captionRows, target.colours);
        return;
    }
    // The row a picture leaves free at the window's bottom (terminal_graphics_fit.h)
    // is the caption's first: the picture then ends above text, not the last row.
    if (captionRows > 0) ++window.rows;
    const bool sixel = g.protocol == GraphicsProtocol::Sixel;
    const PixelPlacement p = FitPixels(window, g.cellWidth, g.cellHeight, sixel ? g.sixelMaxWidth : 0,
                                       sixel ? g.sixelMaxHeight : 0);
    if (p.width <= 0 || p.height <= 0) return;
    // The marked rectangle is drawn into the picture's pixels, in the entries of its
    // palette that stand out most from what it covers.
    const std::vector<std::uint8_t> marked = vga.mark ? PixelsWithMark(vga) : std::vector<std::uint8_t>{};
    const IndexedPicture picture{
        vga.mark ? std::span<const std::uint8_t>(marked) : std::span<const std::uint8_t>(vga.pixels),
        vga.width, vga.height, &vga.palette};
    AppendCursorTo(raw, p.cells.top, p.cells.left);
    if (g.protocol == GraphicsProtocol::Kitty) {
        EncodeKitty(picture, p.width, p.height, screen.kittyId, raw);
        screen.kittyShown = true;
    } else {
        UnderlayWholeCells(p, g, raw);
        EncodeSixel(picture, p.width, p.height, raw, g.colourRegisters);
    }
    // The caption goes past the library too, after the picture (terminal_caption.h).
    raw += CaptionBytes(vga.caption, captionTop, p.cells.left, target.width, captionRows);
}

std::string EndGraphics(GraphicsScreen& screen) {
    if (!screen.kittyShown) return "";
    screen.kittyShown = false;
    return KittyDelete(screen.kittyId);
}

std::string GraphicsRestore(const GraphicsScreen& screen) {
    return screen.support.protocol == GraphicsProtocol::Kitty ? KittyDelete(screen.kittyId) : "";
}

}  // namespace zv
