// SPDX-License-Identifier: MIT
// The full view, the snapshot view's mode rule and the common ending of a view, on
// the headless display with images put into the store directly.
#include "view/full_view.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/text_screen.h"
#include "view/view_fixture.h"

namespace zv {
namespace {

using test::EscAtPoll;
using test::FillImage;
using test::Pixel;

TEST(SelectViewMode, PicksTheModeFromTypeAndColourMode) {
    struct Case {
        const char* type;
        int colourMode;
        int mode;  // the mode afterwards, starting from the text screen
    };
    const Case kCases[] = {
        {"BMP", 1, 13}, {"TGA", 1, 13},
        {"TGA", 0, 12}, {"BMP", 0, 0},  // a BMP never has colour mode 0; the rule then leaves the mode alone
        {"BSV", 1, 0},  {"BSV", 0, 0},
        {"PNG", 1, 13}, {"GIF", 1, 13},
    };
    for (const Case& c : kCases) {
        test::TestSession t;
        t.s.browser.fileType = c.type;
        t.s.image.colourMode = c.colourMode;
        SelectViewMode(t.s);
        EXPECT_EQ(t.machine.vga.mode, c.mode) << c.type << " colour mode " << c.colourMode;
    }
}

TEST(ShowFullView, DrawsEveryRowOfTheImageAndNothingOutsideIt) {
    test::TestSession t;
    FillImage(t.s, 100, 50);
    ShowFullView(t.s);
    EXPECT_EQ(t.machine.vga.mode, 13);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(Pixel(t.machine, x, y), test::PatternColour(x, y)) << x << "," << y;
    EXPECT_EQ(test::LitOutside(t.machine, 100, 50), 0);
    EXPECT_EQ(t.s.browser.aborted, 0);
    EXPECT_EQ(t.display.beeps, 1u);
    // The image's own palette is loaded, not the mode's default one.
    EXPECT_EQ(t.machine.vga.palette[200], (Rgb6{63 - 200 % 64, 50, 200 % 64}));
}

TEST(ShowFullView, ABlackPictureIsDrawnWithoutAnyPollWaiting) {
    // Every pixel leaves the cleared screen as it was; the drawing is busy all the same.
    test::TestSession t;
    FillImage(t.s, 40, 30);
    for (auto& row : t.s.image.pixelRows) row.fill(0);
    ShowFullView(t.s);
    EXPECT_EQ(t.display.polls, 40u * 30u);
    EXPECT_EQ(t.display.waitingPolls, 0u);
}

TEST(ShowFullView, FillsThe320By200ScreenExactly) {
    test::TestSession t;
    FillImage(t.s, 320, 200);
    ShowFullView(t.s);
    EXPECT_EQ(Pixel(t.machine, 0, 0), test::PatternColour(0, 0));
    EXPECT_EQ(Pixel(t.machine, 319, 199), test::PatternColour(319, 199));
    EXPECT_EQ(t.display.polls, 320u * 200u);
    EXPECT_EQ(t.display.beeps, 1u);
}

TEST(ShowFullView, EscStopsBeforeThePixelOfItsPollAndKeepsTheFrame) {
    test::TestSession t;
    FillImage(t.s, 100, 50);
    // The 151st poll reads Esc: 150 pixels (row 0 and half of row 1) are drawn.
    EscAtPoll(t.display, 151);
    ShowFullView(t.s);
    EXPECT_EQ(t.s.browser.aborted, 1);
    EXPECT_EQ(t.display.beeps, 0u);
    EXPECT_EQ(t.display.polls, 151u);
    EXPECT_EQ(Pixel(t.machine, 49, 1), test::PatternColour(49, 1));
    EXPECT_EQ(Pixel(t.machine, 50, 1), 0);    // the rest of row 1 is not drawn yet
    EXPECT_EQ(Pixel(t.machine, 99, 1), 15);   // the frame's right column
    EXPECT_EQ(Pixel(t.machine, 0, 2), 15);    // the frame's left column
    EXPECT_EQ(Pixel(t.machine, 50, 2), 0);    // inside the frame, not drawn yet
    EXPECT_EQ(Pixel(t.machine, 50, 49), 15);  // the frame's bottom row
    EXPECT_EQ(test::LitOutside(t.machine, 100, 50), 0);
}

TEST(ShowFullView, OtherKeysDuringTheDrawingAreSwallowed) {
    test::TestSession t;
    FillImage(t.s, 10, 10);
    t.s.browser.lastKey = key::Enter;
    t.display.AddKey("A", 5);
    t.display.AddKey(key::F4, 20);
    ShowFullView(t.s);
    EXPECT_EQ(t.s.browser.aborted, 0);
    EXPECT_EQ(t.display.beeps, 1u);
    EXPECT_EQ(t.s.browser.lastKey, key::Enter);
    EXPECT_EQ(Pixel(t.machine, 9, 9), test::PatternColour(9, 9));
}

TEST(ShowFullView, SixteenColourTgaIsDrawnInMode12WithHighIndexesAs15) {
    test::TestSession t;
    FillImage(t.s, 100, 50, 0, "TGA");
    ShowFullView(t.s);
    EXPECT_EQ(t.machine.vga.mode, 12);
    EXPECT_EQ(t.machine.vga.width, 640);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(Pixel(t.machine, x, y), std::min(test::PatternColour(x, y), 15));
    EXPECT_EQ(test::LitOutside(t.machine, 100, 50), 0);
    // Only the first 16 entries of the image's palette are taken.
    EXPECT_EQ(t.machine.vga.palette[5], (Rgb6{58, 1, 5}));
    EXPECT_EQ(t.machine.vga.palette[16], DefaultPalette()[16]);
}

TEST(FinishView, WaitsForAKeyAfterACompletedViewAndClearsLastKey) {
    test::TestSession t;
    FillImage(t.s, 4, 4);
    t.s.browser.lastKey = key::Enter;
    ShowFullView(t.s);
    const auto pollsAfterDrawing = t.display.polls;
    t.display.AddKey(key::Esc, t.display.polls + 30);  // Esc ends the wait like any key
    FinishView(t.s);
    EXPECT_EQ(t.display.polls, pollsAfterDrawing + 30);
    EXPECT_EQ(t.s.browser.lastKey, "");
    EXPECT_EQ(t.machine.vga.mode, 0);
    EXPECT_NE(RowText(t.machine.text, 1), std::string(80, ' '));  // the browser's frame is back
}

TEST(FinishView, ReturnsAtOnceAfterAStoppedViewKeepingLastKey) {
    test::TestSession t;
    FillImage(t.s, 4, 4);
    t.s.browser.lastKey = key::Enter;
    EscAtPoll(t.display, 3);
    ShowFullView(t.s);
    FinishView(t.s);
    EXPECT_EQ(t.display.polls, 3u);  // no key wait
    EXPECT_EQ(t.s.browser.lastKey, key::Enter);
    EXPECT_EQ(t.machine.vga.mode, 0);
}

}  // namespace
}  // namespace zv
