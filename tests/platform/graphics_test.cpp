// SPDX-License-Identifier: MIT
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/console.h"
#include "platform/machine.h"
#include "platform/vga_modes.h"
#include "support/service_errors.h"
#include "support/test_session.h"

namespace zv {
namespace {

using test::FailsWith;
using Bytes = std::vector<std::uint8_t>;

// Packs a colour the way SetPalette takes it, with blue in the highest byte used and red in the
// lowest: Packed(1, 2, 3) is 65536 + 512 + 3 = 66051. The arguments run blue, green, red, the
// reverse of Rgb6, so an expected Rgb6 lists them the other way round.
std::int32_t Packed(int blue, int green, int red) { return blue * 65536 + green * 256 + red; }

TEST(Vga, StandardColoursAndTheDefaultPaletteAgree) {
    const char* kHex[16] = {"000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA", "AA5500", "AAAAAA",
                            "555555", "5555FF", "55FF55", "55FFFF", "FF5555", "FF55FF", "FFFF55", "FFFFFF"};
    const auto palette = DefaultPalette();
    for (int i = 0; i < 16; ++i) {
        const Rgb8 c = StandardColour(i);
        // Three two-digit components and the terminator take 7 bytes.
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", c.r, c.g, c.b);
        EXPECT_STREQ(hex, kHex[i]) << i;
        const Rgb6& p = palette[static_cast<std::size_t>(i)];
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((Rgb8{Expand6To8(p.r), Expand6To8(p.g), Expand6To8(p.b)}), c) << i;
    }
    EXPECT_EQ(palette[31], (Rgb6{63, 63, 63}));  // the end of the gray ramp
    EXPECT_EQ(palette[40], (Rgb6{63, 0, 0}));    // the bright colour wheel's red
    EXPECT_EQ(palette[255], (Rgb6{0, 0, 0}));
    // Both ends of the 6-bit range must land on the ends of the 8-bit range. A plain
    // multiplication by 4 would stop at 252 for 63.
    EXPECT_EQ(Expand6To8(0), 0);
    EXPECT_EQ(Expand6To8(63), 255);
}

TEST(ScreenMode, AGraphicsModeStartsAtColourZeroWithTheDefaultPalette) {
    test::TestSession t;
    struct Case {
        int mode, width, height;
    };
    for (const Case c : {Case{13, 320, 200}, Case{12, 640, 480}}) {
        SetScreenMode(t.machine, c.mode);
        EXPECT_EQ(t.machine.vga.width, c.width);
        EXPECT_EQ(t.machine.vga.height, c.height);
        // Both modes keep one byte per pixel, so mode 12 has 640 x 480 bytes even though its
        // colours need only four bits.
        EXPECT_EQ(t.machine.vga.pixels, Bytes(static_cast<std::size_t>(c.width * c.height), 0));
        EXPECT_EQ(t.machine.vga.palette, DefaultPalette());
        // This pixel and the all-black palette loaded below are markers: clearing the screen or
        // reloading the palette would wipe them out.
        SetPixel(t.machine, 5, 5, 9);
        std::array<std::int32_t, 256> palette{};
        SetPalette(t.machine, palette);
        // Asking for the mode already set changes nothing.
        SetScreenMode(t.machine, c.mode);
        EXPECT_EQ(GetPixel(t.machine, 5, 5), 9);
        // Entry 1 is blue in the default palette, so black here shows that the loaded palette
        // survived.
        EXPECT_EQ(t.machine.vga.palette[1], (Rgb6{0, 0, 0}));
        // Going back to text makes the next case enter its mode from outside, so its checks of a
        // blank screen and default palette cover a real mode change, with the markers of the last
        // round to get rid of.
        SetScreenMode(t.machine, 0);
        EXPECT_EQ(t.machine.vga.mode, 0);
    }
    EXPECT_TRUE(FailsWith([&] { SetScreenMode(t.machine, 7); }, kIllegalFunctionCall, ""));
}

TEST(ScreenMode, EveryGraphicsOperationFailsOnTheTextScreen) {
    test::TestSession t;
    SetTextMode(t.machine);
    std::array<std::int32_t, 256> palette{};
    // 64 bytes are more than a 2 x 2 grab takes in either graphics mode (8 in mode 13, 12 in mode
    // 12), so GrabRect has no lack of room to complain about.
    std::array<std::uint8_t, 64> buffer{};
    // Each lambda has a type of its own; std::function gives them a common one so that they fit in
    // an array.
    const std::function<void()> kCalls[] = {
        [&] { SetPalette(t.machine, palette); },
        [&] { SetPixel(t.machine, 0, 0, 1); },
        [&] { GetPixel(t.machine, 0, 0); },
        [&] { DrawBox(t.machine, 0, 0, 3, 3, 1, true); },
        [&] { GrabRect(t.machine, 0, 0, 1, 1, buffer); },
        [&] { PutGrab(t.machine, 0, 0, buffer); },
    };
    for (const auto& call : kCalls) EXPECT_TRUE(FailsWith(call, kIllegalFunctionCall, ""));
}

TEST(Palette, Mode13TakesAll256AndMode12TheFirst16) {
    test::TestSession t;
    std::array<std::int32_t, 256> values{};
    // Blue rises while red falls and green moves at a quarter of the pace, so a mix-up of
    // components shows. All three stay within 0 to 63, as SetPalette demands.
    for (int i = 0; i < 256; ++i)
        values[static_cast<std::size_t>(i)] = Packed(i % 64, (i / 4) % 64, 63 - i % 64);
    SetScreenMode(t.machine, 13);
    SetPalette(t.machine, values);
    // Entry 200 was packed with blue 200 % 64 = 8, green 200 / 4 = 50 and red 63 - 8 = 55, which
    // gives Rgb6{55, 50, 8}.
    EXPECT_EQ(t.machine.vga.palette[200], (Rgb6{63 - 200 % 64, 50, 200 % 64}));

    SetScreenMode(t.machine, 12);
    // A blue of 64 is out of range and would make the whole call fail if entry 100 were checked.
    values[100] = Packed(64, 0, 0);  // beyond the 16 mode 12 takes: not looked at
    SetPalette(t.machine, values);
    EXPECT_EQ(t.machine.vga.palette[15], (Rgb6{63 - 15, 3, 15}));
    // Entry 16 held a loaded colour in mode 13. It is back at its default because the mode change
    // reloaded the palette, and the load in mode 12 stopped at entry 15.
    EXPECT_EQ(t.machine.vga.palette[16], DefaultPalette()[16]);
}

TEST(Palette, AComponentAbove63IsRefusedAndNothingIsLoaded) {
    test::TestSession t;
    SetScreenMode(t.machine, 13);
    // One value for each component that is just too large, and -1, which has every bit set.
    for (std::int32_t bad : {Packed(64, 0, 0), Packed(0, 64, 0), Packed(0, 0, 64), std::int32_t{-1}}) {
        std::array<std::int32_t, 256> values{};
        values[0] = Packed(1, 2, 3);
        // The bad value sits in the last entry, behind a valid entry 0 that differs from the
        // default. Loading entries while checking them would already have changed entry 0 by the
        // time 255 is refused, so the check must cover all values first.
        values[255] = bad;
        EXPECT_TRUE(FailsWith([&] { SetPalette(t.machine, values); }, kIllegalFunctionCall, "")) << bad;
        EXPECT_EQ(t.machine.vga.palette, DefaultPalette());
    }
}

TEST(Pixels, CoordinatesRoundToNearestWithHalvesToEven) {
    test::TestSession t;
    SetScreenMode(t.machine, 13);
    struct Case {
        double x, y;
        int px, py;
    };
    // Halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, 3.5 gives 4. -0.5
    // rounds to zero and so is still on the screen, and 318.5 goes down to 318.
    const Case kCases[] = {
        {0.5, 0.5, 0, 0},
        {1.5, 2.5, 2, 2},
        {2.5, 3.5, 2, 4},
        {2.49, 2.51, 2, 3},
        {-0.5, 10, 0, 10},
        {318.5, 198.5, 318, 198},
        {100.4999, 7.5000001, 100, 8},
    };
    for (const Case& c : kCases) {
        // The point is set through the fractional position and read back through both the
        // whole-number and the fractional one, so SetPixel and GetPixel must round alike.
        SetPixel(t.machine, c.x, c.y, 77);
        EXPECT_EQ(GetPixel(t.machine, c.px, c.py), 77) << c.x << "," << c.y;
        EXPECT_EQ(GetPixel(t.machine, c.x, c.y), 77) << c.x << "," << c.y;
        // Clearing just the expected pixel leaves any stray one behind for the count after the
        // loop to find.
        SetPixel(t.machine, c.px, c.py, 0);
    }
    // Every pixel is 0 again, so no call drew anywhere but at its expected point.
    EXPECT_EQ(std::count(t.machine.vga.pixels.begin(), t.machine.vga.pixels.end(), 0),
              static_cast<std::ptrdiff_t>(t.machine.vga.pixels.size()));
}

TEST(Pixels, PointsOffTheScreenAreIgnoredAndReadAsMinusOne) {
    test::TestSession t;
    for (int mode : {13, 12}) {
        SetScreenMode(t.machine, mode);
        const double w = t.machine.vga.width, h = t.machine.vga.height;
        // Rounding comes before the range test: in mode 13, w - 0.5 is 319.5 and goes to the even
        // 320, one past the last column, and -0.51 goes to -1. 1e12 does not fit a 32-bit integer
        // and NaN has no integer value, so both must be turned away before any conversion to int.
        const std::pair<double, double> kOff[] = {{-1, 0},      {0, -1},    {w, 0},    {0, h},
                                                  {w - 0.5, 0}, {-0.51, 0}, {1e12, 5}, {std::nan(""), 0}};
        for (auto [x, y] : kOff) {
            SetPixel(t.machine, x, y, 5);
            EXPECT_EQ(GetPixel(t.machine, x, y), -1) << x << "," << y;
        }
        // Counting over the whole screen also catches a point that wrapped round, such as x = w
        // landing at the start of the next row.
        EXPECT_EQ(std::count(t.machine.vga.pixels.begin(), t.machine.vga.pixels.end(), 5), 0);
        // The last column and row still belong to the screen: they read as colour 0, not -1.
        EXPECT_EQ(GetPixel(t.machine, w - 1, h - 1), 0);
    }
}

TEST(Pixels, Mode12DrawsColoursAbove15As15) {
    test::TestSession t;
    SetScreenMode(t.machine, 12);
    // The colour is limited, not cut to its low four bits: those would make 200 an 8 and the 16
    // below a 0.
    SetPixel(t.machine, 1, 1, 200);
    SetPixel(t.machine, 2, 1, 16);
    SetPixel(t.machine, 3, 1, 14);
    EXPECT_EQ(GetPixel(t.machine, 1, 1), 15);
    EXPECT_EQ(GetPixel(t.machine, 2, 1), 15);
    EXPECT_EQ(GetPixel(t.machine, 3, 1), 14);
    SetScreenMode(t.machine, 13);
    SetPixel(t.machine, 1, 1, 200);
    EXPECT_EQ(GetPixel(t.machine, 1, 1), 200);
}

// The screen's top-left corner as rows of digits ('.' for colour 0), for box tests.
std::vector<std::string> Corner(const Machine& m, int w, int h) {
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            const int c = GetPixel(m, x, y);
            // Only colours 0 to 9 come out as digits, so box tests should draw with those. A
            // position off the screen reads as -1 and would show as '/', the character before '0'.
            row += c == 0 ? '.' : static_cast<char>('0' + c);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(Boxes, OutlineOrFilledCoverBothCornersAndAreClipped) {
    test::TestSession t;
    SetScreenMode(t.machine, 13);
    // The corners are sorted to columns 1 to 4 and rows 0 to 3. The outline leaves columns 2 to 3
    // of rows 1 to 2 free, which is exactly what the next, filled box covers.
    DrawBox(t.machine, 4, 3, 1, 0, 7, false);  // corners in either order
    DrawBox(t.machine, 2, 1, 3, 2, 5, true);
    // Of this outline only the right side is visible, column 0 from row 4 down to row 199; the
    // rest lies left of or below the screen.
    DrawBox(t.machine, -3, 4, 0, 1000, 2, false);  // mostly off the screen
    // clang-format off
    EXPECT_EQ(Corner(t.machine, 6, 6), (std::vector<std::string>{
                                           ".7777.",
                                           ".7557.",
                                           ".7557.",
                                           ".7777.",
                                           "2.....",
                                           "2.....",
                                       }));
    // clang-format on
    EXPECT_EQ(GetPixel(t.machine, 0, 199), 2);
    // Clipping a filled box on all four sides at once must still leave every one of the 64000
    // pixels painted.
    DrawBox(t.machine, -10, -10, 1000, 1000, 9, true);
    EXPECT_EQ(std::count(t.machine.vga.pixels.begin(), t.machine.vga.pixels.end(), 9),
              static_cast<std::ptrdiff_t>(320 * 200));
}

// Both modes put 4 header bytes first. Mode 13 adds a byte per pixel; mode 12 adds four strips per
// row, each rounded up to whole bytes. A width of 100 thus takes 13 bytes a strip, 8 takes one and
// 9 already takes two.
TEST(Grabs, SizeDependsOnTheMode) {
    EXPECT_EQ(GrabBytes(13, 320, 200), 4u + 320 * 200);
    EXPECT_EQ(GrabBytes(12, 100, 50), 4u + 50 * 4 * 13);
    EXPECT_EQ(GrabBytes(12, 320, 200), 4u + 200 * 4 * 40);
    EXPECT_EQ(GrabBytes(12, 8, 1), 4u + 4);
    EXPECT_EQ(GrabBytes(12, 9, 1), 4u + 8);
}

TEST(Grabs, Mode13GrabIsBitWidthRowCountThenOneBytePerPixel) {
    test::TestSession t;
    SetScreenMode(t.machine, 13);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) SetPixel(t.machine, 10 + x, 20 + y, 16 * y + x + 1);
    // The filler shows where writing stops: the byte right after the grab must still be 0xEE.
    std::vector<std::uint8_t> buffer(100, 0xEE);
    // The corners are given bottom right first. They are sorted to columns 11 to 13 and rows 20 to
    // 22, and the first pixel stored is the top left one, with colour 16 * 0 + 1 + 1 = 2.
    EXPECT_EQ(GrabRect(t.machine, 13, 22, 11, 20, buffer), 4u + 3 * 3);
    // clang-format off
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 14), (Bytes{
                                                               24, 0,  // 8 x w, w = 3
                                                               3, 0,   // h
                                                               2, 3, 4,     // row 20, x 11-13
                                                               18, 19, 20,  // row 21
                                                               34, 35, 36,  // row 22
                                                               0xEE,
                                                           }));
    // clang-format on
}

TEST(Grabs, Mode12RowsAreFourBitStripsLeftmostPixelHighest) {
    test::TestSession t;
    SetScreenMode(t.machine, 12);
    // Column x gets colour x, so each strip spells out one bit of the numbers 0 to 9.
    for (int x = 0; x < 10; ++x) SetPixel(t.machine, x, 0, x);
    std::vector<std::uint8_t> buffer(64, 0xEE);
    // Ten pixels need two bytes a strip. Bit 0 runs 0101010101, which fills 0x55 and leaves 01 at
    // the top of the second byte, 0x40; bit 3 is set only in columns 8 and 9, hence 0x00, 0xC0.
    // The header holds the width in pixels here, not eight times it as in mode 13.
    EXPECT_EQ(GrabRect(t.machine, 0, 0, 9, 0, buffer), 4u + 4 * 2);
    // clang-format off
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 12), (Bytes{
                                                               10, 0,  // w
                                                               1, 0,   // h
                                                               0x55, 0x40,  // bit 0 of colours 0-9
                                                               0x33, 0x00,  // bit 1
                                                               0x0F, 0x00,  // bit 2
                                                               0x00, 0xC0,  // bit 3
                                                           }));
    // clang-format on
}

TEST(Grabs, A100By50Mode12GrabHas13ByteStripsEndingInZeroBits) {
    test::TestSession t;
    SetScreenMode(t.machine, 12);
    // With colour 15 everywhere, pixels from column 100 on would show up as ones in the unused
    // bits of a strip's last byte.
    DrawBox(t.machine, 0, 0, 639, 479, 15, true);  // every bit set, also beyond the grab
    std::vector<std::uint8_t> buffer(65534);
    const std::size_t size = GrabRect(t.machine, 0, 0, 99, 49, buffer);
    // An assertion that stops the test, since the strip offsets below are valid only for this
    // layout.
    ASSERT_EQ(size, 4u + 50 * 4 * 13);
    // Header words are stored low byte first.
    EXPECT_EQ(buffer[0] | (buffer[1] << 8), 100);
    EXPECT_EQ(buffer[2] | (buffer[3] << 8), 50);
    for (std::size_t strip = 0; strip < 50 * 4; ++strip) {
        const std::uint8_t* s = &buffer[4 + strip * 13];
        for (int b = 0; b < 12; ++b) ASSERT_EQ(s[b], 0xFF) << strip;
        // 100 pixels are 12 full bytes and 4 pixels more, which take the high half of the
        // thirteenth byte.
        ASSERT_EQ(s[12], 0xF0) << strip;  // 4 pixels used, low 4 bits 0
    }
}

TEST(Grabs, PutGrabDrawsTheGrabBackAtAnyPlace) {
    for (int mode : {13, 12}) {
        SCOPED_TRACE(mode);
        test::TestSession t;
        SetScreenMode(t.machine, mode);
        // A width of 13 is no multiple of 8, so mode 12 strips carry 3 unused bits. The pattern is
        // kept below 16 there because larger colours would be drawn as 15.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                SetPixel(t.machine, 30 + x, 40 + y, (x * 3 + y * 5) % (mode == 12 ? 16 : 256));
        std::vector<std::uint8_t> buffer(GrabBytes(mode, 13, 7));
        GrabRect(t.machine, 30, 40, 42, 46, buffer);
        const Bytes before = t.machine.vga.pixels;
        // The target is painted with colour 1 first, so PutGrab must overwrite it, including where
        // the grab holds colour 0, as its top left pixel does.
        DrawBox(t.machine, 100, 100, 112, 106, 1, true);
        PutGrab(t.machine, 100, 100, buffer);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(GetPixel(t.machine, 100 + x, 100 + y), GetPixel(t.machine, 30 + x, 40 + y));
        // Column 113 is where the unused bits of a mode 12 strip would land if they were drawn.
        EXPECT_EQ(GetPixel(t.machine, 113, 100), 0);  // nothing beyond the grab
        EXPECT_EQ(GetPixel(t.machine, 99, 100), 0);
    }
}

TEST(Grabs, RefusedGrabsAndPutsChangeNothing) {
    test::TestSession t;
    SetScreenMode(t.machine, 13);
    // Room for a 3 x 3 grab; the 4 x 4 one asked for below needs 20 bytes.
    std::vector<std::uint8_t> small(4 + 9, 0xEE);
    EXPECT_TRUE(FailsWith([&] { GrabRect(t.machine, 0, 0, 3, 3, small); }, kIllegalFunctionCall,
                          ""));  // 4 + 16 bytes
    // The size is checked before the header is written, so not even the first 4 bytes change.
    EXPECT_EQ(small, Bytes(13, 0xEE));
    EXPECT_TRUE(FailsWith([&] { GrabRect(t.machine, 310, 0, 320, 5, small); }, kIllegalFunctionCall, ""));

    std::vector<std::uint8_t> grab(GrabBytes(13, 10, 10));
    GrabRect(t.machine, 0, 0, 9, 9, grab);
    // The grab was taken from a blank screen, so drawing any of it at the top left would erase
    // this pixel and show up in the final comparison.
    SetPixel(t.machine, 0, 0, 3);
    const Bytes screen = t.machine.vga.pixels;
    // Unlike a box, a grab is not clipped: columns 311 to 320 pass the last column, 319, by one,
    // and the whole put is refused.
    EXPECT_TRUE(FailsWith([&] { PutGrab(t.machine, 311, 0, grab); }, kIllegalFunctionCall,
                          ""));  // past the right edge
    EXPECT_TRUE(
        FailsWith([&] { PutGrab(t.machine, 0, 191, grab); }, kIllegalFunctionCall, ""));  // past the bottom
    EXPECT_TRUE(FailsWith([&] { PutGrab(t.machine, -1, 0, grab); }, kIllegalFunctionCall, ""));
    // The header is whole and says 10 x 10, but only 46 of its 100 pixel bytes are there.
    EXPECT_TRUE(
        FailsWith([&] { PutGrab(t.machine, 0, 0, std::span(grab).first(50)); }, kIllegalFunctionCall, ""));
    // Three bytes do not even hold the header, so the length has to be tested before the height is
    // read.
    EXPECT_TRUE(
        FailsWith([&] { PutGrab(t.machine, 0, 0, std::span(grab).first(3)); }, kIllegalFunctionCall, ""));
    EXPECT_EQ(t.machine.vga.pixels, screen);
    // Columns 310 to 319 and rows 190 to 199 end on the last pixel of the screen.
    PutGrab(t.machine, 310, 190, grab);  // exactly fits
    EXPECT_EQ(GetPixel(t.machine, 319, 199), 0);
}

}  // namespace
}  // namespace zv
