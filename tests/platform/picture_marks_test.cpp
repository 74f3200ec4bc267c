// SPDX-License-Identifier: MIT
// The rectangle and caption shown with a picture: kept beside the framebuffer, and
// the marked pixels the displays draw.
#include "platform/picture_marks.h"

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/machine.h"

namespace zv {
namespace {

TEST(PictureMarks, KeptBesideTheFramebufferAndGoneWithTheMode) {
    Machine m;
    SetScreenMode(m, 13);
    const auto before = m.vga.pixels;
    MarkRect(m, 30, 20, 10, 5);
    EXPECT_EQ(m.vga.mark, (PixelRect{10, 5, 30, 20})) << "corners in either order";
    EXPECT_EQ(m.vga.pixels, before) << "nothing is drawn into the framebuffer";
    const auto changes = m.changes;
    MarkRect(m, 10, 5, 30, 20);
    SetCaption(m, {});
    EXPECT_EQ(m.changes, changes) << "the same mark again is no change";
    SetCaption(m, {"a", "b"});
    EXPECT_GT(m.changes, changes);
    SetScreenMode(m, 12);
    EXPECT_FALSE(m.vga.mark.has_value());
    EXPECT_TRUE(m.vga.caption.empty());
    MarkRect(m, 0, 0, 1, 1);
    SetScreenMode(m, 0);
    EXPECT_FALSE(m.vga.mark.has_value());
}

// Each outline pixel takes the palette's darkest entry over a light pixel and its
// lightest over a dark one; the inside and the outside keep their pixels.
TEST(PictureMarks, OutlineStandsOutFromWhatItCovers) {
    Machine m;
    SetScreenMode(m, 13);
    std::array<std::int32_t, 256> palette{};
    for (int i = 0; i < 256; ++i) palette[static_cast<std::size_t>(i)] = 0x101010;  // mid gray
    palette[7] = 0x3F3F3F;                                                          // white: the lightest
    palette[9] = 0;                                                                 // black: the darkest
    palette[20] = 0x303030;                                                         // light
    palette[21] = 0x050505;                                                         // dark
    SetPalette(m, palette);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) SetPixel(m, x, y, x < 6 ? 20 : 21);
    EXPECT_EQ(PixelsWithMark(m.vga), m.vga.pixels) << "no mark, no change";
    MarkRect(m, 2, 1, 9, 4);
    const std::vector<std::uint8_t> shown = PixelsWithMark(m.vga);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool outline =
                x >= 2 && x <= 9 && y >= 1 && y <= 4 && (x == 2 || x == 9 || y == 1 || y == 4);
            const int under = x < 6 ? 20 : 21;
            ASSERT_EQ(shown[static_cast<std::size_t>(y * 320 + x)], outline ? (under == 20 ? 9 : 7) : under)
                << x << "," << y;
        }
    // One pixel, and a line: each pixel painted once.
    MarkRect(m, 7, 7, 7, 7);
    EXPECT_EQ(PixelsWithMark(m.vga)[7 * 320 + 7], 7);
    MarkRect(m, 0, 199, 319, 199);
    const std::vector<std::uint8_t> line = PixelsWithMark(m.vga);
    EXPECT_EQ(line[199 * 320 + 0], 9);
    EXPECT_EQ(line[199 * 320 + 319], 7);
    EXPECT_EQ(line[198 * 320 + 319], 21);
}

TEST(PictureMarks, SixteenColourModeUsesItsSixteenEntries) {
    Machine m;
    SetScreenMode(m, 12);
    const MarkColours c = MarkColoursOf(m.vga);
    EXPECT_EQ(c.dark, 0);
    EXPECT_EQ(c.light, 15);
    MarkRect(m, 0, 0, 3, 3);
    EXPECT_EQ(PixelsWithMark(m.vga)[0], 15) << "white over black";
}

}  // namespace
}  // namespace zv
