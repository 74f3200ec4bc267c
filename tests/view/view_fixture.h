// SPDX-License-Identifier: MIT
#pragma once
// Shared set-up for the view tests: a session holding a synthetic image whose every
// pixel has its own recognisable colour, and readers of the framebuffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless_display.h"
#include "records/session.h"
#include "support/picture_files.h"
#include "support/test_session.h"

namespace zv::test {

// Colour of pixel (x, y) in the synthetic images: never 0, so a drawn pixel is told
// from the cleared screen, and different for neighbours in both directions.
inline int PatternColour(int x, int y) { return 1 + (x + 3 * y) % 255; }

// Fills the store with a w x h image in the given colour mode; the palette (as the
// adapter takes it) is PicturePalette(), which differs from the default palette.
inline void FillImage(Session& s, int w, int h, int colourMode = 1, const std::string& fileType = "BMP") {
    s.browser.fileType = fileType;
    s.image.width = w;
    s.image.height = h;
    s.image.colourMode = colourMode;
    const Palette6Bgr palette = PicturePalette();
    for (std::size_t i = 0; i < 256; ++i) {
        s.image.paletteDac[i] = palette[i][0] * 65536 + palette[i][1] * 256 + palette[i][2];
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s.image.pixelRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(PatternColour(x, y));
        }
    }
}

inline int Pixel(const Machine& m, int x, int y) {
    if (x < 0 || y < 0 || x >= m.vga.width || y >= m.vga.height) return -1;
    return m.vga.pixels[static_cast<std::size_t>(y * m.vga.width + x)];
}

// The screen area x0..x1 by y0..y1 (both included) as a vector of colour indexes.
inline std::vector<int> Area(const Machine& m, int x0, int y0, int x1, int y1) {
    std::vector<int> v;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) v.push_back(Pixel(m, x, y));
    return v;
}

// Number of screen pixels, outside the rectangle 0..w-1 by 0..h-1, that are not 0.
inline int LitOutside(const Machine& m, int w, int h) {
    int lit = 0;
    for (int y = 0; y < m.vga.height; ++y)
        for (int x = 0; x < m.vga.width; ++x)
            if ((x >= w || y >= h) && Pixel(m, x, y) != 0) ++lit;
    return lit;
}

// Queues Esc so that it arrives at the n-th poll from now (n = 1: the next poll).
inline void EscAtPoll(HeadlessDisplay& d, std::uint64_t n) { d.AddKey("\x1b", d.polls + n); }

}  // namespace zv::test
