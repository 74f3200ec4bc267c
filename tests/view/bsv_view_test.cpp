// SPDX-License-Identifier: MIT
// The snapshot view: a grab put back in the mode its palette file names, and the
// snapshots it refuses before anything is drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/text_screen.h"
#include "view/full_view.h"
#include "view/view_fixture.h"

namespace zv {
namespace {

using test::Pixel;

void PutWord(std::vector<std::uint8_t>& v, int word) {
    v.push_back(static_cast<std::uint8_t>(word & 0xFF));
    v.push_back(static_cast<std::uint8_t>(word >> 8));
}

// A 256-colour grab: bit width 8 * w, height h, then w bytes per row.
std::vector<std::uint8_t> Grab13(int w, int h) {
    std::vector<std::uint8_t> g;
    PutWord(g, 8 * w);
    PutWord(g, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) g.push_back(static_cast<std::uint8_t>(test::PatternColour(x, y)));
    return g;
}

// A 16-colour grab: width w, height h, then per row four strips of ceil(w / 8) bytes,
// strip k holding bit k of each pixel, the leftmost pixel in the top bit.
std::vector<std::uint8_t> Grab12(int w, int h) {
    std::vector<std::uint8_t> g;
    PutWord(g, w);
    PutWord(g, h);
    const int stripBytes = (w + 7) / 8;
    for (int y = 0; y < h; ++y) {
        for (int k = 0; k < 4; ++k) {
            std::vector<std::uint8_t> strip(static_cast<std::size_t>(stripBytes), 0);
            for (int x = 0; x < w; ++x)
                if ((test::PatternColour(x, y) % 16) >> k & 1)
                    strip[static_cast<std::size_t>(x / 8)] |= 0x80 >> (x % 8);
            g.insert(g.end(), strip.begin(), strip.end());
        }
    }
    return g;
}

void Load(Session& s, const std::vector<std::uint8_t>& grab, int colourMode) {
    test::FillImage(s, 1, 1, colourMode, "BSV");  // a valid palette; width and height are not used
    std::copy(grab.begin(), grab.end(), s.image.grabBuffer.begin());
}

TEST(ShowBsvView, PutsA256ColourGrabAtTheTopLeftOfMode13) {
    test::TestSession t;
    Load(t.s, Grab13(30, 20), 1);
    ASSERT_TRUE(ShowBsvView(t.s));
    EXPECT_EQ(t.machine.vga.mode, 13);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(Pixel(t.machine, x, y), test::PatternColour(x, y));
    EXPECT_EQ(test::LitOutside(t.machine, 30, 20), 0);
    EXPECT_EQ(t.machine.vga.palette[200], (Rgb6{63 - 200 % 64, 50, 200 % 64}));
    EXPECT_EQ(t.display.beeps, 1u);
    EXPECT_EQ(t.display.polls, 0u);  // the snapshot view cannot be stopped
    EXPECT_EQ(t.s.browser.aborted, 0);
}

TEST(ShowBsvView, PutsA16ColourGrabIntoMode12) {
    test::TestSession t;
    Load(t.s, Grab12(10, 3), 0);
    ASSERT_TRUE(ShowBsvView(t.s));
    EXPECT_EQ(t.machine.vga.mode, 12);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(Pixel(t.machine, x, y), test::PatternColour(x, y) % 16);
    EXPECT_EQ(t.display.beeps, 1u);
}

TEST(ShowBsvView, RefusesSnapshotsItCannotShowBeforeDrawing) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> grab;
        int colourMode;
        const char* message;
    };
    const Case kCases[] = {
        {"colour mode 2", Grab13(4, 4), 2, "Snapshot has an unknown colour mode"},
        {"colour mode -1", Grab13(4, 4), -1, "Snapshot has an unknown colour mode"},
        // A 256-colour grab read as 16-colour: its bit width 2560 is taken as pixels.
        {"320-wide 256-colour grab in mode 12", Grab13(320, 2), 0, "Snapshot does not fit the screen"},
        {"321 columns", Grab13(321, 1), 1, "Snapshot does not fit the screen"},
        {"201 rows", Grab13(1, 201), 1, "Snapshot does not fit the screen"},
        // The whole 640 x 480 screen needs more bytes than the grab buffer holds.
        {"640 x 480 in mode 12", {0x80, 0x02, 0xE0, 0x01}, 0, "Snapshot does not fit the screen"},
    };
    for (const Case& c : kCases) {
        test::TestSession t;
        Load(t.s, c.grab, c.colourMode);
        EXPECT_FALSE(ShowBsvView(t.s)) << c.what;
        EXPECT_EQ(t.machine.vga.mode, 0) << c.what;
        EXPECT_EQ(t.display.beeps, 0u) << c.what;
        std::string status = RowText(t.machine.text, 25).substr(1, 60);
        status.erase(status.find_last_not_of(' ') + 1);
        EXPECT_EQ(status, c.message) << c.what;
    }
}

TEST(ShowBsvView, TheLargestGrabOfEachModeIsShown) {
    for (int colourMode : {1, 0}) {
        test::TestSession t;
        Load(t.s, colourMode == 1 ? Grab13(320, 200) : Grab12(320, 200), colourMode);
        EXPECT_TRUE(ShowBsvView(t.s)) << colourMode;
    }
}

}  // namespace
}  // namespace zv
