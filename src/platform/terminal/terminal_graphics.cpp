// Chooses between symbols and pixels, and places the picture in the window.
#include "platform/terminal/terminal_graphics.h"

#include <curses.h>

#include <algorithm>
#include <array>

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
    const CellArea window{target.top, target.left, target.height, target.width};
    const GraphicsSupport& g = screen.support;
    // The border around the picture is black, as on the VGA. ncurses sends only the
    // cells that changed, so after the first picture this costs nothing.
    EraseToBlack(target);

    if (g.protocol == GraphicsProtocol::Symbols) {
        // Cells of unknown size are taken as twice as high as wide.
        const int cw = g.cellWidth > 0 ? g.cellWidth : 1, ch = g.cellHeight > 0 ? g.cellHeight : 2;
        DrawSymbols(vga, FitSymbols(window, cw, ch), target.colours, g.linuxConsole, screen.symbols);
        return;
    }
    const bool sixel = g.protocol == GraphicsProtocol::Sixel;
    const PixelPlacement p = FitPixels(window, g.cellWidth, g.cellHeight, sixel ? g.sixelMaxWidth : 0,
                                       sixel ? g.sixelMaxHeight : 0);
    if (p.width <= 0 || p.height <= 0) return;
    const IndexedPicture picture{vga.pixels, vga.width, vga.height, &vga.palette};
    AppendCursorTo(raw, p.cells.top, p.cells.left);
    if (g.protocol == GraphicsProtocol::Kitty) {
        EncodeKitty(picture, p.width, p.height, screen.kittyId, raw);
        screen.kittyShown = true;
    } else {
        UnderlayWholeCells(p, g, raw);
        EncodeSixel(picture, p.width, p.height, raw, g.colourRegisters);
    }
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
