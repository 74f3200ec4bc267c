// SPDX-License-Identifier: MIT
// The quick view's block passes, pixel pass and fringe on the headless display.
#include "view/quick_view.h"

#include <gtest/gtest.h>

#include "view/view_fixture.h"

namespace zv {
namespace {

using test::EscAtPoll;
using test::FillImage;
using test::PatternColour;
using test::Pixel;

TEST(ShowQuickView, A320By200ImageEndsAsTheImageAloneAfterAllPasses) {
    test::TestSession t;
    FillImage(t.s, 320, 200);
    ShowQuickView(t.s);
    EXPECT_EQ(t.machine.vga.mode, 13);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(Pixel(t.machine, x, y), PatternColour(x, y)) << x << "," << y;
    // One poll per box (40 x 25, 80 x 50, 160 x 100) and per pixel.
    EXPECT_EQ(t.display.polls, 1000u + 4000u + 16000u + 64000u);
    EXPECT_EQ(t.display.beeps, 1u);
    EXPECT_EQ(t.s.browser.aborted, 0);
}

TEST(ShowQuickView, FirstPassPaintsNinePixelBoxesInTheTopLeftColour) {
    test::TestSession t;
    FillImage(t.s, 320, 200);
    EscAtPoll(t.display, 3);  // two boxes of the 8-pixel pass
    ShowQuickView(t.s);
    EXPECT_EQ(t.s.browser.aborted, 1);
    EXPECT_EQ(t.display.beeps, 0u);
    EXPECT_EQ(Pixel(t.machine, 7, 8), PatternColour(0, 0));
    EXPECT_EQ(Pixel(t.machine, 8, 8), PatternColour(8, 0));  // the second box covers the first's overlap
    EXPECT_EQ(Pixel(t.machine, 16, 8), PatternColour(8, 0));
    EXPECT_EQ(Pixel(t.machine, 17, 0), 0);
    EXPECT_EQ(Pixel(t.machine, 0, 9), 0);
}

TEST(ShowQuickView, EscStopsAnyPassAtOnce) {
    // The first poll of each pass for a 320 x 200 image, and the very last poll.
    for (std::uint64_t poll : {1u, 1001u, 5001u, 21001u, 85000u}) {
        test::TestSession t;
        FillImage(t.s, 320, 200);
        EscAtPoll(t.display, poll);
        ShowQuickView(t.s);
        EXPECT_EQ(t.s.browser.aborted, 1) << poll;
        EXPECT_EQ(t.display.beeps, 0u) << poll;
        EXPECT_EQ(t.display.polls, poll);
    }
}

TEST(ShowQuickView, OnePixelImageGrowsABoxOfEachSize) {
    test::TestSession t;
    FillImage(t.s, 1, 1);
    const int c = PatternColour(0, 0);
    EscAtPoll(t.display, 2);
    ShowQuickView(t.s);
    EXPECT_EQ(test::Area(t.machine, 0, 0, 8, 8), std::vector<int>(81, c));
    EXPECT_EQ(test::LitOutside(t.machine, 9, 9), 0);

    test::TestSession u;
    FillImage(u.s, 1, 1);
    ShowQuickView(u.s);
    EXPECT_EQ(u.display.polls, 4u);
    EXPECT_EQ(test::Area(u.machine, 0, 0, 8, 8), std::vector<int>(81, c));
    EXPECT_EQ(test::LitOutside(u.machine, 9, 9), 0);
}

// Where the block passes reach beyond a 100 x 50 image, their last box to cover a
// point decides its colour. Each case names the image pixel whose colour the point
// keeps after the view, or none (the point stays 0).
struct FringeCase {
    int x, y;
    int fromX, fromY;  // -1: colour 0
};
const FringeCase kFringe100x50[] = {
    {104, 0, 96, 0},                    // only the 8-pass box at column 96 reaches column 104
    {101, 0, 96, 0},                    // the 4-pass box at 96 ends at 100
    {100, 0, 98, 0},                    // the 2-pass box at 98 covers 98 to 100
    {100, 3, 98, 2},   {0, 56, 0, 48},  // the last row of 8-pass boxes starts at row 48
    {3, 50, 2, 48},                     // the 2-pass box at (2, 48) covers rows 48 to 50
    {5, 52, 4, 48},                     // the 4-pass box at (4, 48) covers rows 48 to 52
    {104, 56, 96, 48},                  // the far corner of the last box
    {105, 0, -1, -1},  {0, 57, -1, -1},
};

TEST(ShowQuickView, LeavesTheBlockPassesFringeBesideAndBelowTheImage) {
    for (int colourMode : {1, 0}) {
        test::TestSession t;
        FillImage(t.s, 100, 50, colourMode, colourMode == 1 ? "BMP" : "TGA");
        ShowQuickView(t.s);
        EXPECT_EQ(t.machine.vga.mode, colourMode == 1 ? 13 : 12);
        const auto shown = [&](int c) { return colourMode == 1 ? c : std::min(c, 15); };
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x) ASSERT_EQ(Pixel(t.machine, x, y), shown(PatternColour(x, y)));
        for (const FringeCase& f : kFringe100x50) {
            const int expected = f.fromX < 0 ? 0 : shown(PatternColour(f.fromX, f.fromY));
            EXPECT_EQ(Pixel(t.machine, f.x, f.y), expected)
                << "mode " << t.machine.vga.mode << " at " << f.x << "," << f.y;
        }
        EXPECT_EQ(test::LitOutside(t.machine, 105, 57), 0);
    }
}

TEST(ShowQuickView, SixteenColourTgaShowsTheFringeOfAFullWidthImage) {
    test::TestSession t;
    FillImage(t.s, 320, 200, 0, "TGA");
    ShowQuickView(t.s);
    EXPECT_EQ(t.machine.vga.mode, 12);
    EXPECT_EQ(Pixel(t.machine, 320, 0), std::min(PatternColour(318, 0), 15));
    EXPECT_EQ(Pixel(t.machine, 320, 200), std::min(PatternColour(318, 198), 15));
    EXPECT_EQ(Pixel(t.machine, 321, 0), 0);
    EXPECT_EQ(Pixel(t.machine, 0, 201), 0);
}

}  // namespace
}  // namespace zv
