// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_graphics_sixel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zv {
namespace {

// 6-bit DAC component to the percentage sixel colours are given in; distinct
// components stay distinct (101 steps for 64 values).
int Percent(std::uint8_t v) { return (v * 200 + 63) / 126; }

void AppendNumber(std::string& out, int n) {
    char digits[12];
    int len = 0;
    do {
        digits[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (len > 0) out.push_back(digits[--len]);
}

// A run of `count` equal sixel characters: "!count" saves bytes from four on.
void AppendRun(std::string& out, char sixel, int count) {
    if (count >= 4) {
        out.push_back('!');
        AppendNumber(out, count);
        out.push_back(sixel);
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

// One band of six output rows, in spans: output columns that show the same source
// column. The work of a band is done per span, so it grows with the source width,
// not the output's.
struct Band {
    int spans = 0;
    std::vector<int> spanStart;            // the span's first output column; [spans]: the width
    std::vector<std::uint8_t> bits;        // [c * spans + i]: colour c's own pattern in span i
    std::vector<std::uint8_t> allowed;     // [c * spans + i]: what colour c may paint there
    std::vector<std::uint8_t> cover;       // [i]: what the colours after the one at hand paint
    std::array<std::vector<int>, 256> at;  // the spans where each colour has pixels, in order
    std::vector<int> colours;              // those in the band, in order of first use
};

// may := own | cover, then cover |= own (the same value), over n spans, eight at a
// time: this runs for every colour of every band.
void AddOwn(const std::uint8_t* own, std::uint8_t* may, std::uint8_t* cover, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t o = 0, c = 0;
        std::memcpy(&o, own + i, 8);
        std::memcpy(&c, cover + i, 8);
        c |= o;
        std::memcpy(may + i, &c, 8);
        std::memcpy(cover + i, &c, 8);
    }
    for (; i < n; ++i) {
        may[i] = static_cast<std::uint8_t>(own[i] | cover[i]);
        cover[i] = may[i];
    }
}

// What each colour may paint: its own pixels and those of the colours after it in
// `order`, which paint over it.
void MarkAllowed(Band& band, const std::vector<int>& order) {
    const auto n = static_cast<std::size_t>(band.spans);
    std::fill(band.cover.begin(), band.cover.end(), std::uint8_t{0});
    // From the last colour back: what the colours after it paint, then its own.
    for (std::size_t k = order.size(); k-- > 0;) {
        const auto c = static_cast<std::size_t>(order[k]);
        const std::uint8_t* own = band.bits.data() + c * n;
        std::uint8_t* may = band.allowed.data() + c * n;
        const auto end = static_cast<std::size_t>(band.at[c].back()) + 1;
        AddOwn(own, may, band.cover.data(), end);
    }
}

// Colour c's runs across the band, each span's pattern chosen between what it must
// and what it may paint so that the runs come out long.
void EncodeColour(const Band& band, std::size_t c, std::string& out) {
    const auto n = static_cast<std::size_t>(band.spans);
    const auto width = [&](int from, int to) {  // output columns of spans from .. to - 1
        return band.spanStart[static_cast<std::size_t>(to)] - band.spanStart[static_cast<std::size_t>(from)];
    };
    const std::uint8_t* own = band.bits.data() + c * n;
    const std::uint8_t* may = band.allowed.data() + c * n;
    const std::vector<int>& at = band.at[c];
    const int end = at.back();
    // A pattern may stand in span i when it paints all the colour's own pixels
    // there and nothing but what later colours paint over.
    const auto fits = [&](std::uint8_t pattern, int i) {
        const auto j = static_cast<std::size_t>(i);
        return (pattern & own[j]) == own[j] && (pattern & ~may[j]) == 0;
    };
    // Of the least and the most a span allows, the one that fits the longer
    // stretch from there (the least among equals).
    const auto choose = [&](int i) {
        const std::uint8_t low = own[static_cast<std::size_t>(i)], high = may[static_cast<std::size_t>(i)];
        if (low == high) return low;
        int lowFits = 0, highFits = 0;
        for (int j = i; j <= end && j < i + 16 && fits(low, j); ++j) ++lowFits;
        for (int j = i; j <= end && j < i + 16 && fits(high, j); ++j) ++highFits;
        return highFits > lowFits ? high : low;
    };
    std::uint8_t run = 0;
    int runCount = 0;
    const auto flush = [&] {
        if (runCount > 0) AppendRun(out, static_cast<char>('?' + run), runCount);
        runCount = 0;
    };
    std::size_t next = 0;  // the colour's next span with pixels
    for (int i = 0; i <= end;) {
        if (i < at[next]) {
            // Between its pixels: the run goes on while it fits, the rest up to the
            // next pixel is left unpainted.
            if (runCount > 0 && run != 0 && fits(run, i)) {
                runCount += width(i, i + 1);
                ++i;
                continue;
            }
            if (run != 0 || runCount == 0) {
                flush();
                run = choose(i);
                if (run != 0) {
                    runCount = width(i, i + 1);
                    ++i;
                    continue;
                }
            }
            runCount += width(i, at[next]);
            i = at[next];
            continue;
        }
        if (runCount == 0 || !fits(run, i)) {
            flush();
            run = choose(i);
        }
        runCount += width(i, i + 1);
        ++i;
        ++next;
    }
    flush();
}

// The band's colours in the given order, each painting its own pixels and whatever
// of the later colours' pixels makes its runs longer.
void EncodeBand(Band& band, const std::vector<int>& order, std::string& out) {
    out.clear();
    MarkAllowed(band, order);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto c = static_cast<std::size_t>(order[k]);
        if (k > 0) out.push_back('$');  // back to the band's left edge for the next colour
        out.push_back('#');
        AppendNumber(out, static_cast<int>(c));
        EncodeColour(band, c, out);
    }
}

}  // namespace

std::string SixelColour(int index, Rgb6 c) {
    std::string s = "#";
    AppendNumber(s, index);
    s += ";2;";
    AppendNumber(s, Percent(c.r));
    s.push_back(';');
    AppendNumber(s, Percent(c.g));
    s.push_back(';');
    AppendNumber(s, Percent(c.b));
    return s;
}

SixelRegisters AssignRegisters(const IndexedPicture& p, int registers) {
    SixelRegisters r;
    std::array<std::size_t, 256> count{};
    for (std::uint8_t v : p.pixels) ++count[v];
    std::vector<int> used;
    for (int c = 0; c < 256; ++c)
        if (count[static_cast<std::size_t>(c)] > 0) used.push_back(c);
    // The most used colours keep a register of their own (the first index first among
    // equals, so that the result never depends on the sort).
    std::stable_sort(used.begin(), used.end(), [&](int a, int b) {
        return count[static_cast<std::size_t>(a)] > count[static_cast<std::size_t>(b)];
    });
    const std::size_t kept = std::min(used.size(), static_cast<std::size_t>(std::max(registers, 1)));
    for (std::size_t i = 0; i < kept; ++i) {
        const auto c = static_cast<std::size_t>(used[i]);
        r.of[c] = static_cast<std::uint8_t>(i);
        r.colour[i] = (*p.palette)[c];
    }
    auto distance = [](Rgb6 a, Rgb6 b) {
        const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
        return dr * dr + dg * dg + db * db;
    };
    for (std::size_t i = kept; i < used.size(); ++i) {
        const Rgb6 c = (*p.palette)[static_cast<std::size_t>(used[i])];
        std::size_t best = 0;
        for (std::size_t k = 1; k < kept; ++k)
            if (distance(c, r.colour[k]) < distance(c, r.colour[best])) best = k;
        r.of[static_cast<std::size_t>(used[i])] = static_cast<std::uint8_t>(best);
    }
    return r;
}

namespace {

// DCS with pixel aspect 1:1 (P1 = 7 is ignored in favour of the raster attributes),
// P2 = 1 so unpainted pixels keep the background, the exact size, and the colours the
// picture uses.
void AppendSixelHeader(const IndexedPicture& p, int outWidth, int outHeight, std::string& out) {
    std::array<bool, 256> used{};
    for (std::uint8_t v : p.pixels) used[v] = true;
    out += "\x1bP0;1;0q\"1;1;";
    AppendNumber(out, outWidth);
    out.push_back(';');
    AppendNumber(out, outHeight);
    for (int c = 0; c < 256; ++c) {
        if (used[static_cast<std::size_t>(c)])
            out += SixelColour(c, (*p.palette)[static_cast<std::size_t>(c)]);
    }
}

}  // namespace

void EncodeSixel(const IndexedPicture& p, int outWidth, int outHeight, std::string& out, int registers) {
    if (p.width <= 0 || p.height <= 0 || outWidth <= 0 || outHeight <= 0 || p.palette == nullptr) return;
    if (registers < 256) {
        // The picture again, in register numbers, with the registers' colours.
        const SixelRegisters r = AssignRegisters(p, registers);
        std::vector<std::uint8_t> mapped(p.pixels.size());
        for (std::size_t i = 0; i < mapped.size(); ++i) mapped[i] = r.of[p.pixels[i]];
        EncodeSixel({mapped, p.width, p.height, &r.colour}, outWidth, outHeight, out, 256);
        return;
    }

    Band band;
    std::vector<int> spanSource;
    for (int x = 0; x < outWidth; ++x) {
        const int sx = static_cast<int>(static_cast<long long>(x) * p.width / outWidth);
        if (spanSource.empty() || spanSource.back() != sx) {
            spanSource.push_back(sx);
            band.spanStart.push_back(x);
        }
    }
    band.spanStart.push_back(outWidth);
    band.spans = static_cast<int>(spanSource.size());
    const auto spans = static_cast<std::size_t>(band.spans);

    AppendSixelHeader(p, outWidth, outHeight, out);

    band.bits.assign(256 * spans, 0);
    band.allowed.assign(256 * spans, 0);
    band.cover.assign(spans, 0);
    std::string bandBytes;
    std::vector<int> order;
    std::array<const std::uint8_t*, 6> rowOf{};
    for (int top = 0; top < outHeight; top += 6) {
        const int rows = std::min(6, outHeight - top);
        for (int k = 0; k < rows; ++k) {
            const auto sy = static_cast<std::size_t>(static_cast<long long>(top + k) * p.height / outHeight);
            rowOf[static_cast<std::size_t>(k)] = p.pixels.data() + sy * static_cast<std::size_t>(p.width);
        }
        band.colours.clear();
        for (int i = 0; i < band.spans; ++i) {
            const auto sx = static_cast<std::size_t>(spanSource[static_cast<std::size_t>(i)]);
            for (int k = 0; k < rows; ++k) {
                const std::uint8_t c = rowOf[static_cast<std::size_t>(k)][sx];
                std::vector<int>& at = band.at[c];
                if (at.empty()) band.colours.push_back(c);
                if (at.empty() || at.back() != i) at.push_back(i);
                band.bits[c * spans + static_cast<std::size_t>(i)] |= static_cast<std::uint8_t>(1 << k);
            }
        }
        // A pixel takes the colour painted on it last, so a colour may also paint
        // the pixels of any colour after it in the band: where that lengthens a run
        // (a gap filled with the pattern on either side, the lead before its first
        // pixel painted instead of skipped), fewer bytes say the same, and every pixel
        // still ends in its own colour. The colours reaching furthest right go first,
        // so each may paint from the left edge over the ones that follow.
        if (top > 0) out.push_back('-');  // down to the next band
        order = band.colours;
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
            return band.at[static_cast<std::size_t>(x)].back() > band.at[static_cast<std::size_t>(y)].back();
        });
        EncodeBand(band, order, bandBytes);
        out += bandBytes;
        for (int c : band.colours) {
            std::vector<int>& at = band.at[static_cast<std::size_t>(c)];
            std::fill_n(band.bits.begin() + static_cast<std::ptrdiff_t>(c * band.spans), at.back() + 1,
                        std::uint8_t{0});
            at.clear();
        }
    }
    out += "\x1b\\";
}

}  // namespace zv
