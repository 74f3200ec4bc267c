#include "platform/terminal/terminal_graphics_sixel.h"

#include <algorithm>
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

// Output columns that fall on the same source column form one span; the work of a
// band is done per span, so it grows with the source width, not the output's.
struct ColumnSpans {
    std::vector<int> source, length;
};

ColumnSpans SpansOf(int sourceWidth, int outWidth) {
    ColumnSpans spans;
    for (int x = 0; x < outWidth; ++x) {
        const int sx = static_cast<int>(static_cast<long long>(x) * sourceWidth / outWidth);
        if (!spans.source.empty() && spans.source.back() == sx) {
            ++spans.length.back();
        } else {
            spans.source.push_back(sx);
            spans.length.push_back(1);
        }
    }
    return spans;
}

// DCS with pixel aspect 1:1 (P1 = 7 is ignored in favour of the raster attributes),
// P2 = 1 so unpainted pixels keep the background, then the exact size and the
// colours the picture uses.
void AppendSixelStart(const IndexedPicture& p, int outWidth, int outHeight, std::string& out) {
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

// One colour's row of a band: its six-pixel patterns `b` from span `first` to span
// `last`, in runs, the columns before it left unpainted. The patterns are cleared
// for the next band on the way.
void AppendColourRow(const ColumnSpans& spans, std::uint8_t* b, int first, int last, std::string& out) {
    int lead = 0;
    for (int i = 0; i < first; ++i) lead += spans.length[static_cast<std::size_t>(i)];
    if (lead > 0) AppendRun(out, '?', lead);
    char runChar = 0;
    int runCount = 0;
    for (int i = first; i <= last; ++i) {
        const char ch = static_cast<char>('?' + b[i]);
        b[i] = 0;
        if (ch == runChar) {
            runCount += spans.length[static_cast<std::size_t>(i)];
        } else {
            if (runCount > 0) AppendRun(out, runChar, runCount);
            runChar = ch;
            runCount = spans.length[static_cast<std::size_t>(i)];
        }
    }
    if (runCount > 0) AppendRun(out, runChar, runCount);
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
    const ColumnSpans spans = SpansOf(p.width, outWidth);
    const auto spanCount = spans.source.size();
    AppendSixelStart(p, outWidth, outHeight, out);

    // bits[c * spans + i]: the six-pixel column pattern of colour c in span i.
    std::vector<std::uint8_t> bits(256 * spanCount, 0);
    std::array<int, 256> first{}, last{};
    std::array<bool, 256> present{};
    std::vector<int> inBand;
    std::array<const std::uint8_t*, 6> rowOf{};
    for (int top = 0; top < outHeight; top += 6) {
        const int rows = std::min(6, outHeight - top);
        for (int k = 0; k < rows; ++k) {
            const auto sy = static_cast<std::size_t>(static_cast<long long>(top + k) * p.height / outHeight);
            rowOf[static_cast<std::size_t>(k)] = p.pixels.data() + sy * static_cast<std::size_t>(p.width);
        }
        inBand.clear();
        for (std::size_t i = 0; i < spanCount; ++i) {
            const auto sx = static_cast<std::size_t>(spans.source[i]);
            for (int k = 0; k < rows; ++k) {
                const std::uint8_t c = rowOf[static_cast<std::size_t>(k)][sx];
                if (!present[c]) {
                    present[c] = true;
                    first[c] = static_cast<int>(i);
                    inBand.push_back(c);
                }
                last[c] = static_cast<int>(i);
                bits[c * spanCount + i] |= static_cast<std::uint8_t>(1 << k);
            }
        }
        if (top > 0) out.push_back('-');  // down to the next band
        for (std::size_t n = 0; n < inBand.size(); ++n) {
            const auto c = static_cast<std::size_t>(inBand[n]);
            present[c] = false;
            if (n > 0) out.push_back('$');  // back to the band's left edge for the next colour
            out.push_back('#');
            AppendNumber(out, static_cast<int>(c));
            AppendColourRow(spans, bits.data() + c * spanCount, first[c], last[c], out);
        }
    }
    out += "\x1b\\";
}

}  // namespace zv
