// SPDX-License-Identifier: MIT
#include "platform/window/frame_render.h"

#include <algorithm>

#include "platform/picture_marks.h"
#include "platform/text_screen.h"
#include "platform/window/font_hex.h"

namespace zv {

namespace {

// The marked rectangle's outline (platform/picture_marks.h), each pixel white over a
// dark one and black over a light one.
void DrawMark(const PixelRect& r, RgbFrame& out) {
    // Pixels outside the frame are dropped one by one, so a rectangle that reaches over the edge
    // still shows the part of its outline that is inside.
    auto paint = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= out.width || y >= out.height) return;
        std::uint32_t& p = out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                                      static_cast<std::size_t>(x)];
        // The choice depends on the colour already in the frame, so the picture has to be drawn
        // before the mark.
        const Rgb8 under{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                         static_cast<std::uint8_t>(p)};
        p = Luminance(under) < 128 ? 0xFFFFFFu : 0u;
    };
    ForEachOutlinePixel(r, paint);
}

}  // namespace

void RenderText(const TextScreen& text, const Font8x16& font, RgbFrame& out) {
    out.width = kTextColumns * kGlyphWidth;
    out.height = kTextRows * kGlyphHeight;
    // The old contents need no clearing, because the loops below write every pixel, background
    // included.
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    std::uint32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = PackRgb(StandardColour(i));
    for (int row = 0; row < kTextRows; ++row) {
        for (int column = 0; column < kTextColumns; ++column) {
            const Cell& cell = text.cells[static_cast<std::size_t>(row * kTextColumns + column)];
            const auto& glyph = font.glyphs[cell.ch];
            // The mask keeps the index inside the 16-entry table whatever the cell holds.
            const std::uint32_t fg = colours[cell.fg & 15], bg = colours[cell.bg & 15];
            for (int y = 0; y < kGlyphHeight; ++y) {
                // Start of this glyph row in the frame: for row 1, column 2, y 3 it is (16 + 3) *
                // 640 + 16 = 12176.
                std::uint32_t* p = &out.pixels[static_cast<std::size_t>((row * kGlyphHeight + y) * out.width +
                                                                        column * kGlyphWidth)];
                const unsigned bits = glyph[static_cast<std::size_t>(y)];
                // Bit 7 is the leftmost pixel, so a row byte of 0x81 lights x = 0 and x = 7 and
                // leaves the six between in the background colour.
                for (int x = 0; x < kGlyphWidth; ++x) p[x] = (bits & (0x80u >> x)) ? fg : bg;
            }
        }
    }
}

void RenderGraphics(const Vga& vga, RgbFrame& out) {
    out.width = vga.width;
    out.height = vga.height;
    const std::size_t count = static_cast<std::size_t>(vga.width) * static_cast<std::size_t>(vga.height);
    out.pixels.resize(count);
    // The palette is widened to 8 bits per channel once per frame, which leaves one table lookup
    // for each pixel.
    std::uint32_t colours[256];
    for (std::size_t i = 0; i < 256; ++i) {
        const Rgb6& c = vga.palette[i];
        colours[i] = PackRgb(Rgb8{Expand6To8(c.r), Expand6To8(c.g), Expand6To8(c.b)});
    }
    // A framebuffer shorter than its size (never made by the machine) shows black.
    for (std::size_t i = 0; i < count; ++i)
        out.pixels[i] = i < vga.pixels.size() ? colours[vga.pixels[i]] : 0;
    // Comes last because the outline picks its colours from the finished pixels.
    if (vga.mark) DrawMark(*vga.mark, out);
}

void RenderCaption(const std::vector<std::string>& lines, const Font8x16& font, RgbFrame& out) {
    // With no lines, or only empty ones, the frame ends up with no pixels and the loops below
    // write nothing.
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    out.width = static_cast<int>(longest) * kGlyphWidth;
    out.height = static_cast<int>(lines.size()) * kGlyphHeight;
    // Filled with black, unlike the other renderers' resize: only lit glyph pixels are written
    // below, so the background and the space after shorter lines come from this fill, also when
    // the frame is reused.
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const std::uint32_t fg = PackRgb(StandardColour(row == 0 ? 15 : 7));
        for (std::size_t column = 0; column < lines[row].size(); ++column) {
            // The cast keeps bytes from 128 up from becoming negative indexes where char is
            // signed.
            const auto& glyph = font.glyphs[static_cast<unsigned char>(lines[row][column])];
            for (int y = 0; y < kGlyphHeight; ++y) {
                std::uint32_t* p = &out.pixels[(row * kGlyphHeight + static_cast<std::size_t>(y)) *
                                                   static_cast<std::size_t>(out.width) +
                                               column * kGlyphWidth];
                const unsigned bits = glyph[static_cast<std::size_t>(y)];
                for (int x = 0; x < kGlyphWidth; ++x)
                    if (bits & (0x80u >> x)) p[x] = fg;
            }
        }
    }
}

void RenderScreen(const TextScreen& text, const Vga& vga, const Font8x16& font, RgbFrame& out) {
    // Either branch sets the frame's width and height anew, so one frame can serve across mode
    // changes, but its size must be read after this call.
    if (vga.mode == 0) {
        RenderText(text, font, out);
    } else {
        RenderGraphics(vga, out);
    }
}

}  // namespace zv
