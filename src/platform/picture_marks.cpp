// SPDX-License-Identifier: MIT
#include "platform/picture_marks.h"

#include <algorithm>

#include "platform/machine.h"

namespace zv {

// Keeps the marked rectangle and the caption in the VGA state beside the framebuffer, and works
// out how displays show them. The setters call MarkChanged only on a real difference, so repeating
// a call causes no new frame. PixelsWithMark paints the outline into a copy, choosing its two
// colours from the palette by luminance.
void MarkRect(Machine& m, int x1, int y1, int x2, int y2) {
    const PixelRect r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    if (m.vga.mark == r) return;
    m.vga.mark = r;
    MarkChanged(m);
}

void SetCaption(Machine& m, std::vector<std::string> lines) {
    if (m.vga.caption == lines) return;
    m.vga.caption = std::move(lines);
    MarkChanged(m);
}

void ClearMarks(Machine& m) {
    if (!m.vga.mark && m.vga.caption.empty()) return;
    m.vga.mark.reset();
    m.vga.caption.clear();
    MarkChanged(m);
}

// The weights add up to 1000, so white gives exactly 255 and pure red 76245 / 1000 = 76.
int Luminance(Rgb8 c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }
int Luminance(Rgb6 c) { return Luminance(Rgb8{Expand6To8(c.r), Expand6To8(c.g), Expand6To8(c.b)}); }

MarkColours MarkColoursOf(const Vga& vga) {
    MarkColours c;
    const std::size_t shown = vga.mode == 12 ? 16 : 256;
    // Both starts lie outside 0-255, so entry 0 sets both; on ties the lowest index stays.
    int darkest = 256, lightest = -1;
    for (std::size_t i = 0; i < shown; ++i) {
        const int l = Luminance(vga.palette[i]);
        if (l < darkest) {
            darkest = l;
            c.dark = static_cast<std::uint8_t>(i);
        }
        if (l > lightest) {
            lightest = l;
            c.light = static_cast<std::uint8_t>(i);
        }
    }
    return c;
}

bool OnMark(const Vga& vga, int x, int y) {
    if (!vga.mark) return false;
    const PixelRect& r = *vga.mark;
    if (x < r.left || x > r.right || y < r.top || y > r.bottom) return false;
    return x == r.left || x == r.right || y == r.top || y == r.bottom;
}

std::vector<std::uint8_t> PixelsWithMark(const Vga& vga) {
    std::vector<std::uint8_t> pixels = vga.pixels;
    if (!vga.mark || vga.width <= 0 || vga.height <= 0) return pixels;
    const MarkColours colours = MarkColoursOf(vga);
    // With black and white as the extremes this is 127: a pixel of luminance 127 turns light, one
    // of 128 dark.
    const int middle = (Luminance(vga.palette[colours.dark]) + Luminance(vga.palette[colours.light])) / 2;
    // A colour above 15 shows as 15 in mode 12.
    const int top = vga.mode == 12 ? 15 : 255;
    auto paint = [&](int x, int y) {
        // MarkRect does not limit its corners, so the parts of the outline beyond the picture are
        // dropped here.
        if (x < 0 || y < 0 || x >= vga.width || y >= vga.height) return;
        std::uint8_t& p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(vga.width) +
                                 static_cast<std::size_t>(x)];
        const int under = std::min<int>(p, top);
        p = Luminance(vga.palette[static_cast<std::size_t>(under)]) > middle ? colours.dark : colours.light;
    };
    const PixelRect& r = *vga.mark;
    // This relies on each pixel coming once: a second visit would read the colour just painted and
    // could flip it.
    ForEachOutlinePixel(r, paint);
    return pixels;
}

// Lines "A" and "B" give "A  |  B"; no caption gives an empty string.
std::string CaptionLine(const Vga& vga) {
    std::string line;
    for (const std::string& l : vga.caption) line += (line.empty() ? "" : "  |  ") + l;
    return line;
}

}  // namespace zv
