// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_graphics_symbols.h"

#include <chafa.h>
#include <curses.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/picture_marks.h"

namespace zv {

// Draws the framebuffer as coloured character cells on the curses standard screen. DrawSymbols
// picks a chafa mode from the terminal's colours, expands the indexed pixels to RGB, lets chafa
// choose a glyph and two colours for each cell, and writes the cells with curses colour pairs. A
// marked rectangle goes on last, over those cells, with its colours taken from the same RGB
// buffer. The caller holds the canvas between calls, and it is rebuilt only when the size, mode or
// console kind changes. Nothing here refreshes the screen, so that is left to the caller.
struct SymbolCanvas {
    ChafaSymbolMap* symbols = nullptr;
    ChafaCanvasConfig* config = nullptr;
    ChafaCanvas* canvas = nullptr;
    // These and the two fields below record what the canvas was built for; DrawSymbols compares
    // them to decide whether it can be used again.
    int rows = 0, columns = 0;
    ChafaCanvasMode mode = CHAFA_CANVAS_MODE_TRUECOLOR;
    bool linuxConsole = false;
    std::vector<std::uint8_t> rgb;  // the framebuffer in 8-bit RGB, as chafa reads it
};

// Gives up this struct's own references, skipping objects that were not created yet; `c` itself
// must not be null.
void SymbolCanvasDeleter::operator()(SymbolCanvas* c) const {
    if (c->canvas) chafa_canvas_unref(c->canvas);
    if (c->config) chafa_canvas_config_unref(c->config);
    if (c->symbols) chafa_symbol_map_unref(c->symbols);
    delete c;
}

namespace {

ChafaCanvasMode ModeFor(const TerminalColours& t) {
    switch (t.depth) {
        case ColourDepth::Direct:
            return CHAFA_CANVAS_MODE_TRUECOLOR;
        case ColourDepth::Sixteen:
            // The 240-colour mode leaves out the lowest 16 entries, which users often redefine, so
            // the colours chafa matches against are the ones shown.
            return t.colours >= 256 ? CHAFA_CANVAS_MODE_INDEXED_240 : CHAFA_CANVAS_MODE_INDEXED_16;
        case ColourDepth::Eight:
            return CHAFA_CANVAS_MODE_INDEXED_8;
        case ColourDepth::None:
            return CHAFA_CANVAS_MODE_FGBG;
    }
    // Reached only by a value outside the cases above, which is drawn without colours.
    return CHAFA_CANVAS_MODE_FGBG;
}

// Builds the chafa objects in the order they depend on each other: symbol map, config, canvas. The
// settings must be complete before chafa_canvas_new, which takes them from the config.
SymbolCanvasPtr MakeCanvas(int rows, int columns, ChafaCanvasMode mode, bool linuxConsole) {
    SymbolCanvasPtr c(new SymbolCanvas);
    c->rows = rows;
    c->columns = columns;
    c->mode = mode;
    c->linuxConsole = linuxConsole;
    c->symbols = chafa_symbol_map_new();
    // The console font has the half blocks, the full block and the shades of code
    // page 437, and none of the quarter and eighth blocks.
    const ChafaSymbolTags tags =
        linuxConsole
            ? ChafaSymbolTags(CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_SPACE)
            : ChafaSymbolTags(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE);
    chafa_symbol_map_add_by_tags(c->symbols, tags);
    // With no colours to tell cells apart, the stipple characters supply the shades in between.
    if (mode == CHAFA_CANVAS_MODE_FGBG) chafa_symbol_map_add_by_tags(c->symbols, CHAFA_SYMBOL_TAG_STIPPLE);
    c->config = chafa_canvas_config_new();
    // chafa takes the width first, so columns come before rows here, the reverse of this
    // function's own parameters.
    chafa_canvas_config_set_geometry(c->config, columns, rows);
    chafa_canvas_config_set_canvas_mode(c->config, mode);
    chafa_canvas_config_set_symbol_map(c->config, c->symbols);
    c->canvas = chafa_canvas_new(c->config);
    return c;
}

// alloc_pair returns the existing pair for a combination already in use, so asking again for each
// cell does not use up pairs. When it fails, the cell falls back to pair 0, the terminal's default
// colours.
int PairFor(int fg, int bg) {
    const int pair = alloc_pair(fg, bg);
    return pair < 0 ? 0 : pair;
}

// The mean colour of the framebuffer's pixels under one cell of the canvas.
Rgb8 MeanUnder(const Vga& vga, const std::vector<std::uint8_t>& rgb, CellArea area, int column, int row) {
    // With 320 pixels over 80 columns, column 3 averages pixels 12 to 15. Over 400 columns, column
    // 0 would run from 0 to 0, so the end is pushed to one past the start and a cell always spans
    // at least one pixel.
    const int x0 = column * vga.width / area.columns,
              x1 = std::max(x0 + 1, (column + 1) * vga.width / area.columns);
    const int y0 = row * vga.height / area.rows, y1 = std::max(y0 + 1, (row + 1) * vga.height / area.rows);
    long sum[3] = {0, 0, 0};
    long count = 0;
    for (int y = y0; y < y1 && y < vga.height; ++y)
        for (int x = x0; x < x1 && x < vga.width; ++x, ++count)
            for (std::size_t k = 0; k < 3; ++k)
                sum[k] += rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(vga.width) +
                               static_cast<std::size_t>(x)) *
                                  3 +
                              k];
    // A cell wholly outside the framebuffer has no pixels, and the division below needs at least
    // one.
    if (count == 0) return {};
    return {static_cast<std::uint8_t>(sum[0] / count), static_cast<std::uint8_t>(sum[1] / count),
            static_cast<std::uint8_t>(sum[2] / count)};
}

// The marked rectangle at the symbols' own resolution: a line of box-drawing glyphs
// through the cells its outline crosses, white over dark cells and black over light
// ones, on the cell's mean colour. A one-pixel line in the picture would be averaged
// away by the symbols; this one is as plain as the text's frames. The glyphs come
// from the terminal library's line set, so they show in every locale.
void DrawMark(const Vga& vga, CellArea area, const TerminalColours& colours,
              const std::vector<std::uint8_t>& rgb) {
    // The mark must be set and all sizes positive; DrawSymbols checks both before it calls.
    const PixelRect& m = *vga.mark;
    // Pixel 160 of 320 falls in column 40 of 80. The clamp keeps an edge at or past the
    // framebuffer's border on the outermost cells.
    auto column = [&](int x) { return std::clamp(x * area.columns / vga.width, 0, area.columns - 1); };
    auto row = [&](int y) { return std::clamp(y * area.rows / vga.height, 0, area.rows - 1); };
    const int c0 = column(m.left), c1 = column(m.right), r0 = row(m.top), r1 = row(m.bottom);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const bool top = r == r0, bottom = r == r1, left = c == c0, right = c == c1;
            if (!top && !bottom && !left && !right) continue;
            const cchar_t* glyph = WACS_HLINE;
            // The flat shapes are tested before the corners: when the mark is one column wide, its
            // top cell is both top and left and would otherwise get a corner glyph.
            if (c0 == c1 && r0 == r1)
                glyph = WACS_PLUS;
            else if (c0 == c1)
                glyph = WACS_VLINE;
            else if (r0 == r1)
                glyph = WACS_HLINE;
            else if (top && left)
                glyph = WACS_ULCORNER;
            else if (top && right)
                glyph = WACS_URCORNER;
            else if (bottom && left)
                glyph = WACS_LLCORNER;
            else if (bottom && right)
                glyph = WACS_LRCORNER;
            else if (left || right)
                glyph = WACS_VLINE;
            const Rgb8 under = MeanUnder(vga, rgb, area, c, r);
            const bool dark = Luminance(under) < 128;
            // Without colours, reverse video stands out from the picture.
            const attr_t attrs = A_BOLD | (colours.depth == ColourDepth::None ? A_REVERSE : A_NORMAL);
            cchar_t cell;
            wchar_t text[CCHARW_MAX + 1] = {};
            attr_t own = A_NORMAL;
            short unused = 0;
            // The line-set glyph is a finished cell, so it is taken apart and put together again
            // below with the wanted attributes and colour pair.
            getcchar(glyph, text, &own, &unused, nullptr);
            int pair = colours.depth == ColourDepth::None
                           ? 0
                           : PairFor(ColourNumber(colours, dark ? Rgb8{255, 255, 255} : Rgb8{0, 0, 0}),
                                     ColourNumber(colours, under));
            // ncurses takes the pair from the last argument when it is given, as an int, so
            // numbers too large for the short parameter still work; the 0 before it is not used.
            setcchar(&cell, text, own | attrs, 0, &pair);
            mvwadd_wchnstr(stdscr, area.top + r, area.left + c, &cell, 1);
        }
    }
}

}  // namespace

void DrawSymbols(const Vga& vga, CellArea area, const TerminalColours& colours, bool linuxConsole,
                 SymbolCanvasPtr& canvas) {
    // The later divisions by the area and framebuffer sizes, here and in DrawMark, rely on this
    // check.
    if (area.rows <= 0 || area.columns <= 0 || vga.width <= 0 || vga.height <= 0) return;
    const ChafaCanvasMode mode = ModeFor(colours);
    if (!canvas || canvas->rows != area.rows || canvas->columns != area.columns || canvas->mode != mode ||
        canvas->linuxConsole != linuxConsole) {
        canvas = MakeCanvas(area.rows, area.columns, mode, linuxConsole);
    }

    // The palette is expanded anew on each call, so palette changes show without rebuilding the
    // canvas, and each pixel then costs one lookup.
    std::array<std::array<std::uint8_t, 3>, 256> rgb;
    for (std::size_t i = 0; i < 256; ++i) {
        const Rgb6& p = vga.palette[i];
        rgb[i] = {Expand6To8(p.r), Expand6To8(p.g), Expand6To8(p.b)};
    }
    const std::size_t count = static_cast<std::size_t>(vga.width) * static_cast<std::size_t>(vga.height);
    // The buffer stays with the canvas, so a frame of the same size reuses its memory.
    canvas->rgb.resize(count * 3);
    std::uint8_t* out = canvas->rgb.data();
    for (std::size_t i = 0; i < count; ++i, out += 3) {
        const auto& c = rgb[vga.pixels[i]];
        out[0] = c[0];
        out[1] = c[1];
        out[2] = c[2];
    }
    chafa_canvas_draw_all_pixels(canvas->canvas, CHAFA_PIXEL_RGB8, canvas->rgb.data(), vga.width, vga.height,
                                 vga.width * 3);

    for (int r = 0; r < area.rows; ++r) {
        for (int c = 0; c < area.columns; ++c) {
            const gunichar ch = chafa_canvas_get_char_at(canvas->canvas, c, r);
            gint fg = 0, bg = 0;
            // Pair 0 stays in place in the two-colour mode, where the glyph alone carries the
            // picture.
            int pair = 0;
            if (mode == CHAFA_CANVAS_MODE_TRUECOLOR) {
                chafa_canvas_get_colors_at(canvas->canvas, c, r, &fg, &bg);
                // chafa packs a colour as 0xRRGGBB; the casts keep the low eight bits, so 0x112233
                // splits into 0x11, 0x22 and 0x33.
                auto split = [](gint v) {
                    return Rgb8{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                                static_cast<std::uint8_t>(v)};
                };
                pair = PairFor(DirectValue(split(fg), colours.paletteBelow),
                               DirectValue(split(bg), colours.paletteBelow));
            } else if (mode != CHAFA_CANVAS_MODE_FGBG) {
                // The terminal's own colour numbers.
                chafa_canvas_get_raw_colors_at(canvas->canvas, c, r, &fg, &bg);
                // chafa reports a transparent colour as a negative number, which becomes colour 0
                // here.
                pair = PairFor(fg < 0 ? 0 : fg, bg < 0 ? 0 : bg);
            }
            const wchar_t glyph[2] = {static_cast<wchar_t>(ch), L'\0'};
            cchar_t cell;
            setcchar(&cell, glyph, A_NORMAL, 0, &pair);
            // This call neither wraps nor scrolls, so the bottom right cell of the screen needs no
            // special handling.
            mvwadd_wchnstr(stdscr, area.top + r, area.left + c, &cell, 1);
        }
    }
    // Must follow the loop above, which writes every cell of the area and would cover the outline.
    if (vga.mark) DrawMark(vga, area, colours, canvas->rgb);
}

}  // namespace zv
