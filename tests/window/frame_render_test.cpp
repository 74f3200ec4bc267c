// SPDX-License-Identifier: MIT
#include "platform/window/frame_render.h"

#include <gtest/gtest.h>

#include "platform/text_screen.h"
#include "platform/window/font_hex.h"

namespace zv {
namespace {

// A font whose glyph for 'L' has only its leftmost column and its bottom row set, so a
// mirrored or shifted glyph shows.
Font8x16 LFont() {
    Font8x16 f;
    // The highest bit is the leftmost pixel; the last row, set after the loop, replaces its 0x80.
    for (int y = 0; y < kGlyphHeight; ++y) f.glyphs['L'][static_cast<std::size_t>(y)] = 0x80;
    f.glyphs['L'][kGlyphHeight - 1] = 0xFF;
    return f;
}

TEST(FrameRender, TextCellsAreGlyphsInTheirVgaColours) {
    TextScreen t;
    // CellAt counts row and column from 1, and a Cell holds character, foreground and background:
    // yellow on blue here. Cell 25,80 starts at pixel (79 * 8, 24 * 16) = (632, 384).
    CellAt(t, 1, 1) = Cell{'L', 14, 1};
    CellAt(t, 25, 80) = Cell{'L', 15, 4};
    // A blank shows only its background, so a pixel in the middle of the cell gives colour 6.
    CellAt(t, 13, 40) = Cell{' ', 7, 6};
    RgbFrame f;
    RenderText(t, LFont(), f);
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 400);
    const Rgb8 yellow{255, 255, 85}, blue{0, 0, 170}, white{255, 255, 255}, red{170, 0, 0}, brown{170, 85, 0};
    EXPECT_EQ(PixelAt(f, 0, 0), yellow);
    EXPECT_EQ(PixelAt(f, 1, 0), blue);
    EXPECT_EQ(PixelAt(f, 7, 14), blue);
    EXPECT_EQ(PixelAt(f, 7, 15), yellow);
    EXPECT_EQ(PixelAt(f, 8, 15), (Rgb8{0, 0, 0})) << "cell 1,2: a blank, white on black";
    EXPECT_EQ(PixelAt(f, 632, 384), white);
    EXPECT_EQ(PixelAt(f, 633, 384), red);
    EXPECT_EQ(PixelAt(f, 639, 399), white);
    EXPECT_EQ(PixelAt(f, 39 * 8 + 4, 12 * 16 + 8), brown) << "colour 6 is brown";
}

TEST(FrameRender, GraphicsPixelsGoThroughTheSixBitPalette) {
    struct Case {
        int mode, width, height;
    };
    for (const Case c : {Case{13, 320, 200}, Case{12, 640, 480}}) {
        Vga v;
        v.mode = c.mode;
        v.width = c.width;
        v.height = c.height;
        v.pixels.assign(static_cast<std::size_t>(c.width * c.height), 0);
        v.palette[0] = {0, 0, 0};
        // Six bits become eight as v * 4 + v / 16, so that 63 reaches the full 255: 32 gives 128 +
        // 2 = 130, 1 gives 4, and the 48, 16, 21 below give 195, 65, 85.
        v.palette[1] = {63, 32, 1};
        v.palette[15] = {48, 16, 21};
        v.pixels[1] = 1;
        v.pixels[static_cast<std::size_t>(c.width * c.height - 1)] = 15;
        RgbFrame f;
        // The text screen and the font are left at their defaults; with a graphics mode set, the
        // picture comes from the Vga, at its own size.
        RenderScreen(TextScreen{}, v, Font8x16{}, f);
        ASSERT_EQ(f.width, c.width);
        ASSERT_EQ(f.height, c.height);
        EXPECT_EQ(PixelAt(f, 0, 0), (Rgb8{0, 0, 0}));
        EXPECT_EQ(PixelAt(f, 1, 0), (Rgb8{255, 130, 4})) << c.mode;
        EXPECT_EQ(PixelAt(f, c.width - 1, c.height - 1), (Rgb8{195, 65, 85})) << c.mode;
    }
}

TEST(FrameRender, CaptionIsRowsOfGlyphsFirstInWhiteThenGray) {
    RgbFrame f;
    // The longest line sets the width, 2 * 8, and each line adds 16 rows; the space after a
    // shorter line is black.
    RenderCaption({"L", "LL"}, LFont(), f);
    ASSERT_EQ(f.width, 16);
    ASSERT_EQ(f.height, 32);
    EXPECT_EQ(PixelAt(f, 0, 0), StandardColour(15));
    EXPECT_EQ(PixelAt(f, 1, 0), (Rgb8{0, 0, 0}));
    EXPECT_EQ(PixelAt(f, 8, 0), (Rgb8{0, 0, 0})) << "beyond the first line";
    EXPECT_EQ(PixelAt(f, 8, 16), StandardColour(7));
    EXPECT_EQ(PixelAt(f, 15, 31), StandardColour(7));
}

// The marked rectangle's outline is white over dark pixels and black over light ones;
// the rest of the picture is as the palette gives it.
TEST(FrameRender, MarkedRectangleStandsOutFromWhatItCovers) {
    Vga v;
    v.mode = 13;
    v.width = 320;
    v.height = 200;
    v.pixels.assign(320 * 200, 0);
    v.palette[0] = {2, 2, 2};
    v.palette[1] = {60, 60, 50};
    // Columns 0 to 99 stay dark and the rest turn light, so the mark's top and bottom edges cross
    // both.
    for (int y = 0; y < 200; ++y)
        for (int x = 100; x < 320; ++x) v.pixels[static_cast<std::size_t>(y * 320 + x)] = 1;
    // Both corners belong to the outline, which is one pixel wide: column 150 is drawn, while 149
    // and 151 keep the picture's colours.
    v.mark = PixelRect{50, 10, 150, 90};
    RgbFrame f;
    RenderGraphics(v, f);
    const Rgb8 white{255, 255, 255}, black{0, 0, 0}, dark{8, 8, 8}, light{243, 243, 203};
    EXPECT_EQ(PixelAt(f, 50, 50), white);
    EXPECT_EQ(PixelAt(f, 60, 10), white);
    EXPECT_EQ(PixelAt(f, 120, 90), black);
    EXPECT_EQ(PixelAt(f, 150, 50), black);
    EXPECT_EQ(PixelAt(f, 51, 50), dark) << "inside";
    EXPECT_EQ(PixelAt(f, 149, 11), light) << "inside";
    EXPECT_EQ(PixelAt(f, 151, 50), light) << "outside";
    EXPECT_EQ(PixelAt(f, 60, 9), dark) << "outside";
}

}  // namespace
}  // namespace zv
