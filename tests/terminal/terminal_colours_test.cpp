// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_colours.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(TerminalColours, VgaNumbersNameTheSameAnsiColours) {
    // VGA counts blue, green, red from bit 0; the terminal red, green, blue.
    const int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int v = 0; v < 16; ++v) EXPECT_EQ(AnsiFromVga(v), kAnsi[v]) << v;
    // Each standard colour is its own nearest colour.
    for (int v = 0; v < 16; ++v) EXPECT_EQ(NearestOf16(StandardColour(v)), kAnsi[v]) << v;
}

TEST(TerminalColours, DirectColourIsExactExceptWherePaletteNumbersWouldBeSent) {
    TerminalColours direct{ColourDepth::Direct, 0x1000000, 8};
    TerminalLook blueOnWhite = TextLook(direct, 1, 7);
    EXPECT_EQ(blueOnWhite.fg, 0x0000AA);
    EXPECT_EQ(blueOnWhite.bg, 0xAAAAAA);
    EXPECT_EQ(TextLook(direct, 6, 14).fg, 0xAA5500);  // brown, not dark yellow
    EXPECT_EQ(TextLook(direct, 6, 14).bg, 0xFFFF55);
    // 0 would be sent as the palette's black; one step of red keeps it an RGB colour.
    EXPECT_EQ(TextLook(direct, 0, 0).fg, 0x010000);
    // A description that sends values below 256 as palette colours.
    EXPECT_EQ(DirectValue({0, 0, 170}, 256), 0x0100AA);
    EXPECT_EQ(DirectValue({0, 1, 0}, 256), 0x000100);
}

TEST(TerminalColours, FewerColoursFallBackToBoldAndReverse) {
    TerminalLook sixteen = TextLook({ColourDepth::Sixteen, 256, 8}, 14, 1);
    EXPECT_EQ(sixteen.fg, 11);  // bright yellow
    EXPECT_EQ(sixteen.bg, 4);   // blue
    EXPECT_FALSE(sixteen.bold);

    TerminalLook eight = TextLook({ColourDepth::Eight, 8, 8}, 15, 11);
    EXPECT_EQ(eight.fg, 7);
    EXPECT_TRUE(eight.bold);  // bright white as bold white
    EXPECT_EQ(eight.bg, 6);   // light cyan background dimmed to cyan

    TerminalColours none{ColourDepth::None, 0, 8};
    EXPECT_TRUE(TextLook(none, 0, 7).reverse);    // the highlight bar
    EXPECT_TRUE(TextLook(none, 14, 11).reverse);  // a dialog
    EXPECT_FALSE(TextLook(none, 14, 1).reverse);  // the browser
    EXPECT_FALSE(TextLook(none, 15, 4).reverse);  // the status line
}

TEST(TerminalColours, GraphicsColoursGoToTheNearestTheTerminalHas) {
    struct Case {
        Rgb8 c;
        int of256;
        int of16;
    };
    const Case kCases[] = {
        {{0, 0, 0}, 16, 0},         {{255, 0, 0}, 196, 1},  // nearer to VGA red than to light red
        {{255, 255, 255}, 231, 15}, {{0, 0, 170}, 19, 4},   // cube level 175
        {{128, 128, 128}, 244, 7},                          // the grey ramp, not the cube
        {{100, 60, 20}, 58, 8},
    };
    for (const Case& k : kCases) {
        EXPECT_EQ(NearestOf256(k.c), k.of256) << int(k.c.r) << "," << int(k.c.g) << "," << int(k.c.b);
        EXPECT_EQ(NearestOf16(k.c), k.of16) << int(k.c.r) << "," << int(k.c.g) << "," << int(k.c.b);
    }
    EXPECT_EQ(ColourNumber({ColourDepth::Direct, 0x1000000, 8}, {12, 34, 56}), 0x0C2238);
    EXPECT_EQ(ColourNumber({ColourDepth::Sixteen, 256, 8}, {255, 0, 0}), 196);
    EXPECT_EQ(ColourNumber({ColourDepth::Sixteen, 16, 8}, {255, 85, 85}), 9);
    EXPECT_EQ(ColourNumber({ColourDepth::Eight, 8, 8}, {255, 0, 0}), 1);
    EXPECT_EQ(ColourNumber({ColourDepth::None, 0, 8}, {255, 0, 0}), -1);
}

TEST(TerminalColours, TrueColourIsAnnouncedByTwoWords) {
    EXPECT_TRUE(AnnouncesTrueColour("truecolor"));
    EXPECT_TRUE(AnnouncesTrueColour("24bit"));
    EXPECT_FALSE(AnnouncesTrueColour(""));
    EXPECT_FALSE(AnnouncesTrueColour("yes"));
}

}  // namespace
}  // namespace zv
