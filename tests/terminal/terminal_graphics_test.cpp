// SPDX-License-Identifier: MIT
// The picture encoders of the terminal display, byte for byte, and where pictures go
// in the window.
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "platform/terminal/terminal_graphics_fit.h"
#include "platform/terminal/terminal_graphics_kitty.h"
#include "platform/terminal/terminal_graphics_sixel.h"

namespace zv {
namespace {

std::array<Rgb6, 256> Palette() {
    std::array<Rgb6, 256> p{};
    p[1] = {63, 0, 0};
    p[2] = {0, 0, 63};
    p[3] = {0, 63, 0};
    p[4] = {32, 32, 32};
    return p;
}

std::string Sixel(const std::vector<std::uint8_t>& pixels, int w, int h, int outW, int outH) {
    const auto palette = Palette();
    std::string out;
    EncodeSixel({pixels, w, h, &palette}, outW, outH, out);
    return out;
}

TEST(EncodeSixel, GivesEachUsedColourItsOwnRegisterAndEveryPixelItsColour) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> pixels;
        int w, h, outW, outH;
        std::string expected;
    };
    const Case kCases[] = {
        {"2 x 2 at its own size: one band; the first colour may paint what the second paints over",
         {1, 2, 2, 1},
         2,
         2,
         2,
         2,
         "\x1bP0;1;0q\"1;1;2;2#1;2;100;0;0#2;2;0;0;100#1BB$#2A@\x1b\\"},
        {"2 x 1 scaled to 8 x 7: runs of four, the colour reaching furthest painted first and across, a "
         "second band of one row, exact height",
         {3, 4},
         2,
         1,
         8,
         7,
         "\x1bP0;1;0q\"1;1;8;7#3;2;0;100;0#4;2;51;51;51#4!8~$#3!4~-#4!8@$#3!4@\x1b\\"},
        {"rows picked by nearest source row: 1 x 3 to 1 x 2 keeps rows 0 and 1",
         {1, 2, 3},
         1,
         3,
         1,
         2,
         "\x1bP0;1;0q\"1;1;1;2#1;2;100;0;0#2;2;0;0;100#3;2;0;100;0#1@$#2A\x1b\\"},
    };
    for (const Case& c : kCases) EXPECT_EQ(Sixel(c.pixels, c.w, c.h, c.outW, c.outH), c.expected) << c.what;
}

// Paints a sixel image as a terminal does (each pixel takes the colour painted on it
// last) and returns the register of every pixel, -1 where none painted.
std::vector<int> PaintSixel(const std::string& sixel, int w, int h) {
    std::vector<int> screen(static_cast<std::size_t>(w * h), -1);
    std::size_t i = sixel.find('q');
    int colour = 0, x = 0, top = 0;
    const auto number = [&] {
        int n = 0;
        while (i < sixel.size() && std::isdigit(static_cast<unsigned char>(sixel[i])))
            n = n * 10 + (sixel[i++] - '0');
        return n;
    };
    const auto paint = [&](char ch, int times) {
        for (int t = 0; t < times; ++t, ++x)
            for (int k = 0; k < 6; ++k)
                if (((ch - '?') >> k & 1) && x < w && top + k < h)
                    screen[static_cast<std::size_t>((top + k) * w + x)] = colour;
    };
    for (++i; i < sixel.size() && sixel[i] != '\x1b';) {
        const char c = sixel[i++];
        if (c == '"') {
            for (int field = 0; field < 4; ++field, i += field < 4 ? 1 : 0) number();
        } else if (c == '#') {
            colour = number();
            if (sixel[i] == ';') {  // a colour's definition, not its choice
                ++i;
                for (int field = 0; field < 4; ++field, ++i) number();
                --i;
            }
        } else if (c == '!') {
            const int times = number();
            paint(sixel[i++], times);
        } else if (c == '$') {
            x = 0;
        } else if (c == '-') {
            x = 0;
            top += 6;
        } else if (c >= '?' && c <= '~') {
            paint(c, 1);
        }
    }
    return screen;
}

// Whatever the picture, every pixel ends in the colour of its source pixel, the rows
// and columns picked by the nearest source row and column; the runs' overpainting
// changes the bytes, never the picture.
TEST(EncodeSixel, EveryPixelEndsInItsSourcesColour) {
    struct Case {
        const char* what;
        int w, h, outW, outH;
        std::uint8_t (*pixel)(int x, int y);
    };
    const Case kCases[] = {
        {"scattered colours", 40, 30, 97, 61,
         [](int x, int y) { return std::uint8_t((x * 7 + y * y * 3) % 13); }},
        {"a gradient", 64, 20, 128, 50, [](int x, int) { return std::uint8_t(x); }},
        {"mostly one colour", 50, 25, 100, 60, [](int x, int y) { return std::uint8_t(x == y ? 9 : 200); }},
        {"a checker at a height that is no multiple of 6", 16, 9, 40, 23,
         [](int x, int y) { return std::uint8_t((x + y) % 2 ? 3 : 250); }},
    };
    std::array<Rgb6, 256> palette{};
    for (int c = 0; c < 256; ++c)
        palette[static_cast<std::size_t>(c)] = {std::uint8_t(c % 64), std::uint8_t(c / 4), 1};
    for (const Case& c : kCases) {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) pixels.push_back(c.pixel(x, y));
        std::string out;
        EncodeSixel({pixels, c.w, c.h, &palette}, c.outW, c.outH, out);
        const std::vector<int> screen = PaintSixel(out, c.outW, c.outH);
        int wrong = 0;
        for (int y = 0; y < c.outH; ++y)
            for (int x = 0; x < c.outW; ++x) {
                const int source =
                    pixels[static_cast<std::size_t>((y * c.h / c.outH) * c.w + x * c.w / c.outW)];
                if (screen[static_cast<std::size_t>(y * c.outW + x)] != source) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

TEST(SixelColour, KeepsDistinctComponentsDistinct) {
    EXPECT_EQ(SixelColour(5, {0, 31, 63}), "#5;2;0;49;100");
    std::string previous;
    for (std::uint8_t v = 0; v < 64; ++v) {
        const std::string now = SixelColour(0, {v, 0, 0});
        EXPECT_NE(now, previous) << int(v);
        previous = now;
    }
}

// The RGB pixels a kitty transmission carries, from its base64 chunks and zlib data.
struct KittyImage {
    std::string keys;               // of the first chunk
    std::vector<std::string> more;  // m= of every chunk
    std::vector<std::uint8_t> rgb;
};

KittyImage DecodeKitty(const std::string& s) {
    KittyImage image;
    std::string base64;
    std::size_t at = 0;
    while ((at = s.find("\x1b_G", at)) != std::string::npos) {
        const std::size_t semi = s.find(';', at), end = s.find("\x1b\\", at);
        const std::string keys = s.substr(at + 3, semi - at - 3);
        if (image.keys.empty()) image.keys = keys;
        image.more.push_back(keys.substr(keys.rfind("m=")));
        base64 += s.substr(semi + 1, end - semi - 1);
        at = end;
    }
    static const std::string kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::uint8_t> packed;
    std::uint32_t bits = 0;
    int count = 0;
    for (char ch : base64) {
        if (ch == '=') break;
        bits = bits << 6 | static_cast<std::uint32_t>(kDigits.find(ch));
        count += 6;
        if (count >= 8) {
            count -= 8;
            packed.push_back(static_cast<std::uint8_t>(bits >> count));
        }
    }
    image.rgb.resize(8 << 20);
    uLongf size = image.rgb.size();
    EXPECT_EQ(uncompress(image.rgb.data(), &size, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
    image.rgb.resize(size);
    return image;
}

TEST(EncodeKitty, SendsTheScaledPictureAsExactRgbInChunks) {
    const auto palette = Palette();
    const std::vector<std::uint8_t> pixels = {1, 2, 3, 4};
    std::string out;
    EncodeKitty({pixels, 2, 2, &palette}, 4, 2, 7, out);
    const KittyImage small = DecodeKitty(out);
    EXPECT_EQ(small.keys, "a=T,f=24,o=z,q=2,C=1,i=7,p=1,s=4,v=2,m=0");
    // Every output pixel in the colour of the source pixel it falls on, 6-bit
    // components widened as (v << 2) | (v >> 4).
    const std::vector<std::uint8_t> expected = {
        255, 0,   0, 255, 0,   0, 0,   0,   255, 0,   0,   255,  // row 0: 1 1 2 2
        0,   255, 0, 0,   255, 0, 130, 130, 130, 130, 130, 130,  // row 1: 3 3 4 4
    };
    EXPECT_EQ(small.rgb, expected);

    // A picture whose data exceeds one chunk: every chunk but the last says more
    // follows, and the pixels still come out exact.
    std::vector<std::uint8_t> noise(320 * 200);
    std::uint32_t seed = 1;
    for (auto& p : noise) p = static_cast<std::uint8_t>(1 + ((seed = seed * 1103515245 + 12345) >> 16) % 4);
    out.clear();
    EncodeKitty({noise, 320, 200, &palette}, 320, 200, 7, out);
    const KittyImage big = DecodeKitty(out);
    ASSERT_GT(big.more.size(), 2u);
    for (std::size_t i = 0; i + 1 < big.more.size(); ++i) EXPECT_EQ(big.more[i], "m=1");
    EXPECT_EQ(big.more.back(), "m=0");
    ASSERT_EQ(big.rgb.size(), 320u * 200 * 3);
    for (std::size_t i = 0; i < noise.size(); i += 997) {
        const Rgb6 c = palette[noise[i]];
        EXPECT_EQ(big.rgb[3 * i], Expand6To8(c.r)) << i;
        EXPECT_EQ(big.rgb[3 * i + 2], Expand6To8(c.b)) << i;
    }
    EXPECT_EQ(KittyDelete(7), "\x1b_Ga=d,d=I,q=2,i=7\x1b\\");
}

TEST(FitGraphics, TakesTheLargest4By3AreaCentred) {
    // Symbols in cells twice as high as wide: 25 rows make 67 columns.
    const CellArea s = FitSymbols({0, 0, 25, 80}, 1, 2);
    EXPECT_EQ((std::array{s.top, s.left, s.rows, s.columns}), (std::array{0, 6, 25, 67}));
    // A wide window: the height limits.
    const CellArea wide = FitSymbols({0, 0, 40, 200}, 8, 16);
    EXPECT_EQ((std::array{wide.top, wide.left, wide.rows, wide.columns}), (std::array{0, 46, 40, 107}));
    // Pixels in 10 x 20 cells, the last row kept free: 24 rows are 480 pixels.
    const PixelPlacement p = FitPixels({0, 0, 25, 80}, 10, 20);
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 480);
    EXPECT_EQ((std::array{p.cells.top, p.cells.left, p.cells.rows, p.cells.columns}),
              (std::array{0, 8, 24, 64}));
    // A narrow window: the width limits, and the picture is centred in height.
    const PixelPlacement n = FitPixels({0, 0, 41, 80}, 8, 16);
    EXPECT_EQ(n.width, 640);
    EXPECT_EQ(n.height, 480);
    EXPECT_EQ(n.cells.top, 5);
    // xterm at 132 x 43 in 8 x 20 cells would take 1056 x 792, but shows at most
    // 1000 x 817: the picture keeps its shape within that.
    const PixelPlacement x = FitPixels({0, 0, 43, 132}, 8, 20, 1000, 817);
    EXPECT_EQ(x.width, 1000);
    EXPECT_EQ(x.height, 750);
    EXPECT_EQ(x.cells.columns, 125);
    const PixelPlacement low = FitPixels({0, 0, 43, 132}, 8, 20, 1000, 300);
    EXPECT_EQ(low.width, 400);
    EXPECT_EQ(low.height, 300);
}

TEST(EncodeSixel, StaysWithinTheRegistersTheTerminalHas) {
    // Colours 10, 200 and 201 (the last two nearly alike), 200 the least used: with
    // two registers 10 and 201 keep theirs and 200 takes the nearer one, 201's.
    std::array<Rgb6, 256> palette{};
    palette[10] = {63, 0, 0};
    palette[200] = {0, 0, 60};
    palette[201] = {0, 0, 63};
    const std::vector<std::uint8_t> pixels = {10, 10, 10, 201, 201, 200};
    const IndexedPicture picture{pixels, 6, 1, &palette};
    const SixelRegisters r = AssignRegisters(picture, 2);
    EXPECT_EQ(r.of[10], 0);
    EXPECT_EQ(r.of[201], 1);
    EXPECT_EQ(r.of[200], 1);
    EXPECT_EQ(r.colour[1], (Rgb6{0, 0, 63}));
    std::string out;
    EncodeSixel(picture, 6, 1, out, 2);
    EXPECT_EQ(out, "\x1bP0;1;0q\"1;1;6;1#0;2;100;0;0#1;2;0;0;100#1!6@$#0@@@\x1b\\");
    // Enough registers, but numbers past them: the colours are numbered from 0.
    out.clear();
    EncodeSixel(picture, 6, 1, out, 16);
    EXPECT_NE(out.find("#2;2;0;0;95"), std::string::npos) << out;
    EXPECT_EQ(out.find("#200"), std::string::npos) << out;
}

}  // namespace
}  // namespace zv
