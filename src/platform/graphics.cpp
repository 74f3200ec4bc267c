// SPDX-License-Identifier: MIT
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/console.h"
#include "platform/machine.h"
#include "platform/service_error.h"
#include "platform/vga_modes.h"

namespace zv {
namespace {

// Draws, reads and copies pixels of the screen model in the machine's vga member, one byte per
// pixel, row after row. Apart from the mode change, each service first refuses any mode but 12 and
// 13, then turns its coordinates into pixel numbers. Single pixels and boxes are clipped to the
// screen, while grabbing and putting a rectangle throw unless it fits whole. GrabRect writes the
// buffer layout that PutGrab reads back. Drawing and palette loading compare before they store,
// and call MarkChanged at most once, after the work.
void RequireGraphics(const Machine& m) {
    if (m.vga.mode != 12 && m.vga.mode != 13) throw ServiceError(kIllegalFunctionCall);
}

// A coordinate as a pixel number: nearest, halves to even (the default rounding
// mode of nearbyint). Values that cannot be a pixel come out far off the screen.
long ToPixel(double v) {
    // Written as a negated range so that NaN, which fails both comparisons, is caught too. The
    // bound also keeps lrint's result within a 32-bit long. Halves go to even: 2.5 gives 2 and 3.5
    // gives 4.
    if (!(v > -1e9 && v < 1e9)) return -1'000'000'000L;
    return std::lrint(std::nearbyint(v));
}

bool OnScreen(const Vga& vga, long x, long y) { return x >= 0 && y >= 0 && x < vga.width && y < vga.height; }

// No bounds check here: callers must have tested or clipped the coordinates. With a width of 320,
// pixel (5, 2) is index 2 * 320 + 5 = 645.
std::uint8_t& PixelAt(Vga& vga, long x, long y) {
    return vga.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(vga.width) +
                      static_cast<std::size_t>(x)];
}
std::uint8_t PixelAt(const Vga& vga, long x, long y) {
    return vga.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(vga.width) +
                      static_cast<std::size_t>(x)];
}

// Sets a pixel; whether it took another value. The model counts as changed only
// when a pixel or palette entry does.
bool PutPixel(Vga& vga, long x, long y, std::uint8_t colour) {
    std::uint8_t& p = PixelAt(vga, x, y);
    if (p == colour) return false;
    p = colour;
    return true;
}

// The index a colour is drawn with: the mode's highest colour at most.
std::uint8_t DrawnColour(const Vga& vga, int colour) {
    if (colour < 0) throw ServiceError(kIllegalFunctionCall);
    // Too high a colour is clamped, not refused: 20 in mode 12 draws as 15, and 300 in mode 13 as
    // 255.
    return static_cast<std::uint8_t>(std::min(colour, vga.mode == 12 ? 15 : 255));
}

// Stores the low 16 bits, low byte first: 2560 (0x0A00) becomes 0x00, 0x0A.
void PutWord(std::uint8_t* at, std::size_t v) {
    at[0] = static_cast<std::uint8_t>(v & 0xFF);
    at[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// One bit per pixel, rounded up to whole bytes: 8 pixels take 1 byte, 9 take 2.
std::size_t StripBytes(std::size_t w) { return (w + 7) / 8; }

}  // namespace

void SetScreenMode(Machine& m, int mode) {
    if (mode != 0 && mode != 12 && mode != 13) throw ServiceError(kIllegalFunctionCall);
    // Asking for the current mode keeps the picture and palette; only a real change clears them.
    if (mode == m.vga.mode) return;
    if (mode == 0) {
        SetTextMode(m);
        return;
    }
    m.vga.mode = mode;
    m.vga.width = SizeOfMode(mode).width;
    m.vga.height = SizeOfMode(mode).height;
    // Needs the new width and height set above; PixelAt relies on the vector matching them.
    m.vga.pixels.assign(static_cast<std::size_t>(m.vga.width) * static_cast<std::size_t>(m.vga.height), 0);
    m.vga.palette = DefaultPalette();
    m.vga.mark.reset();
    m.vga.caption.clear();
    MarkChanged(m);
}

void SetPalette(Machine& m, std::span<const std::int32_t, 256> values) {
    RequireGraphics(m);
    // Mode 12 checks and loads the first 16 entries only; the rest are ignored, even when out of
    // range.
    const std::size_t taken = m.vga.mode == 12 ? 16 : 256;
    // Every value is checked before any is loaded, so a refused palette changes nothing.
    for (std::size_t i = 0; i < taken; ++i) {
        const std::int32_t v = values[i];
        // Three components of 0 to 63, one per byte from the lowest. The third is not masked, so
        // stray bits above it are refused as well: 63 << 16 passes, 64 << 16 does not.
        if (v < 0 || (v & 0xFF) > 63 || ((v >> 8) & 0xFF) > 63 || (v >> 16) > 63)
            throw ServiceError(kIllegalFunctionCall);
    }
    bool changed = false;
    for (std::size_t i = 0; i < taken; ++i) {
        const std::int32_t v = values[i];
        const Rgb6 entry{static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
                         static_cast<std::uint8_t>(v >> 16)};
        if (m.vga.palette[i] == entry) continue;
        m.vga.palette[i] = entry;
        changed = true;
    }
    if (changed) MarkChanged(m);
}

void SetPixel(Machine& m, double x, double y, int colour) {
    RequireGraphics(m);
    const std::uint8_t c = DrawnColour(m.vga, colour);
    const long px = ToPixel(x), py = ToPixel(y);
    // A point off the screen is silently skipped, and the test must come first because PutPixel
    // indexes unchecked.
    if (OnScreen(m.vga, px, py) && PutPixel(m.vga, px, py, c)) MarkChanged(m);
}

int GetPixel(const Machine& m, double x, double y) {
    RequireGraphics(m);
    const long px = ToPixel(x), py = ToPixel(y);
    // -1 tells a point off the screen from colour 0.
    return OnScreen(m.vga, px, py) ? PixelAt(m.vga, px, py) : -1;
}

void DrawBox(Machine& m, double x1, double y1, double x2, double y2, int colour, bool filled) {
    RequireGraphics(m);
    const std::uint8_t c = DrawnColour(m.vga, colour);
    const long ax = ToPixel(x1), ay = ToPixel(y1), bx = ToPixel(x2), by = ToPixel(y2);
    const long left = std::min(ax, bx), right = std::max(ax, bx);
    const long top = std::min(ay, by), bottom = std::max(ay, by);
    // Only the part on the screen is visited, however large the box.
    const long x0 = std::max(left, 0L), x9 = std::min(right, static_cast<long>(m.vga.width) - 1);
    // A box wholly off the screen leaves a start beyond its end, so the loops do nothing.
    const long y0 = std::max(top, 0L), y9 = std::min(bottom, static_cast<long>(m.vga.height) - 1);
    bool changed = false;
    for (long y = y0; y <= y9; ++y) {
        // Compared with the unclipped edges: a box starting at x = -5 gets no false left edge at
        // column 0.
        const bool edgeRow = filled || y == top || y == bottom;
        for (long x = x0; x <= x9; ++x) {
            if (edgeRow || x == left || x == right) changed |= PutPixel(m.vga, x, y, c);
        }
    }
    if (changed) MarkChanged(m);
}

std::size_t GrabRect(Machine& m, double x1, double y1, double x2, double y2, std::span<std::uint8_t> buffer) {
    RequireGraphics(m);
    const long ax = ToPixel(x1), ay = ToPixel(y1), bx = ToPixel(x2), by = ToPixel(y2);
    const long left = std::min(ax, bx), top = std::min(ay, by);
    const long right = std::max(ax, bx), bottom = std::max(ay, by);
    // Two opposite corners on the screen put the whole rectangle on it.
    if (!OnScreen(m.vga, left, top) || !OnScreen(m.vga, right, bottom))
        throw ServiceError(kIllegalFunctionCall);
    const auto w = static_cast<std::size_t>(right - left + 1);
    const auto h = static_cast<std::size_t>(bottom - top + 1);
    const std::uint64_t size = GrabBytes(m.vga.mode, w, h);
    // Checked before the first byte is written, so a refused grab leaves the buffer untouched.
    if (size > buffer.size()) throw ServiceError(kIllegalFunctionCall);

    std::uint8_t* out = buffer.data();
    // Mode 13 stores the width times 8: 320 pixels are written as 2560.
    PutWord(out, m.vga.mode == 13 ? 8 * w : w);
    PutWord(out + 2, h);
    out += kGrabHeadBytes;
    const std::size_t strip = StripBytes(w);
    for (std::size_t row = 0; row < h; ++row) {
        const long y = top + static_cast<long>(row);
        if (m.vga.mode == 13) {
            std::memcpy(out, &PixelAt(m.vga, left, y), w);
            out += w;
            continue;
        }
        // Four strips per row, strip k holding bit k of each pixel, leftmost pixel
        // in the high bit; bits past the row's end stay 0.
        std::memset(out, 0, 4 * strip);
        for (std::size_t i = 0; i < w; ++i) {
            const std::uint8_t colour = PixelAt(m.vga, left + static_cast<long>(i), y);
            const auto bit = static_cast<std::uint8_t>(0x80 >> (i % 8));
            for (std::size_t k = 0; k < 4; ++k) {
                // Pixel 10 with colour 5 sets bit 0x20 in byte 1 of strips 0 and 2. Bits are only
                // ever added, hence the clearing above.
                if (colour & (1u << k)) out[k * strip + i / 8] |= bit;
            }
        }
        out += 4 * strip;
    }
    return size;
}

void PutGrab(Machine& m, double x, double y, std::span<const std::uint8_t> buffer) {
    RequireGraphics(m);
    // The head must be there before GrabSizeOf reads the size from it.
    if (buffer.size() < kGrabHeadBytes) throw ServiceError(kIllegalFunctionCall);
    const std::uint8_t* in = buffer.data();
    const GrabSize size = GrabSizeOf(buffer, m.vga.mode);
    const std::size_t w = size.width, h = size.height;
    // The size comes from the buffer itself, so it is held against the buffer's real length before
    // any row is read.
    if (GrabBytes(m.vga.mode, w, h) > buffer.size()) {
        throw ServiceError(kIllegalFunctionCall);
    }
    const long left = ToPixel(x), top = ToPixel(y);
    if (left < 0 || top < 0 || left + static_cast<long>(w) > m.vga.width ||
        top + static_cast<long>(h) > m.vga.height) {
        throw ServiceError(kIllegalFunctionCall);
    }
    in += kGrabHeadBytes;
    const std::size_t strip = StripBytes(w);
    bool changed = false;
    for (std::size_t row = 0; row < h; ++row) {
        const long py = top + static_cast<long>(row);
        if (m.vga.mode == 13) {
            // The width test comes first because a zero-width image may sit at the right border,
            // where PixelAt could index past the last pixel.
            if (w > 0 && std::memcmp(&PixelAt(m.vga, left, py), in, w) != 0) {
                std::memcpy(&PixelAt(m.vga, left, py), in, w);
                changed = true;
            }
            in += w;
            continue;
        }
        for (std::size_t i = 0; i < w; ++i) {
            const auto bit = static_cast<std::uint8_t>(0x80 >> (i % 8));
            std::uint8_t colour = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                // Reverses GrabRect's split: a bit set in strips 0 and 2 gives 1 + 4 = colour 5.
                if (in[k * strip + i / 8] & bit) colour = static_cast<std::uint8_t>(colour | (1u << k));
            }
            changed |= PutPixel(m.vga, left + static_cast<long>(i), py, colour);
        }
        in += 4 * strip;
    }
    if (changed) MarkChanged(m);
}

}  // namespace zv
