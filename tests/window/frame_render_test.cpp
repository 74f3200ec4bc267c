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
    for (int y = 0; y < kGlyphHeight; ++y) f.glyphs['L'][static_cast<std::size_t>(y)] = 0x80;
    f.glyphs['L'][kGlyphHeight - 1] = 0xFF;
    return f;
}

TEST(FrameRender, TextCellsAreGlyphsInTheirVgaColours) {
    TextScreen t;
    CellAt(t, 1, 1) = Cell{'L', 14, 1};
    CellAt(t, 25, 80) = Cell{'L', 15, 4};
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
        v.palette[1] = {63, 32, 1};
        v.palette[15] = {48, 16, 21};
        v.pixels[1] = 1;
        v.pixels[static_cast<std::size_t>(c.width * c.height - 1)] = 15;
        RgbFrame f;
        RenderScreen(TextScreen{}, v, Font8x16{}, f);
        ASSERT_EQ(f.width, c.width);
        ASSERT_EQ(f.height, c.height);
        EXPECT_EQ(PixelAt(f, 0, 0), (Rgb8{0, 0, 0}));
        EXPECT_EQ(PixelAt(f, 1, 0), (Rgb8{255, 130, 4})) << c.mode;
        EXPECT_EQ(PixelAt(f, c.width - 1, c.height - 1), (Rgb8{195, 65, 85})) << c.mode;
    }
}

}  // namespace
}  // namespace zv
