// SPDX-License-Identifier: MIT
// The screen model counts as changed only when a cell, pixel or palette entry takes
// another value, so a loop that draws what is already there lets its polls wait.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/vga.h"
#include "support/test_session.h"

namespace zv {
namespace {

using Step = std::function<void(Machine&)>;

// Locate comes first because the text goes in at the cursor; "abc" at row 3, column 5 fills
// columns 5 to 7.
void Text(Machine& m, int row, int column, const char* text) {
    Locate(m, row, column);
    Print(m, text);
}

void TextScreenWithAbc(Machine& m) {
    SetTextMode(m);
    Text(m, 3, 5, "abc");
}

// The characters stay the same and only the cells' colours differ, so this step counts as a change
// only if colours are compared along with characters.
void AbcInOtherColours(Machine& m) {
    SetColour(m, 1, 2);
    Text(m, 3, 5, "abc");
}

// Neither call writes a cell: both set state that only a later print uses.
void ColourAndCursor(Machine& m) {
    SetColour(m, 1, 2);
    Locate(m, 9, 9);
}

// A line end on the bottom row scrolls the screen. Blank rows move onto equal blank rows and
// change nothing, while "abc" leaves row 3 for row 2 and so changes both.
void LineEndOnRow25(Machine& m) {
    Locate(m, 25, 1);
    Print(m, "", true);
}

// The box's left edge is column 10, rows 10 to 20, so the pixel cases at (10, 15) hit a pixel that
// already has colour 9.
void Mode13WithBox(Machine& m) {
    SetScreenMode(m, 13);
    DrawBox(m, 10, 10, 20, 20, 9, false);
}

// Grabs the 10 x 10 square at (5, 5) and puts it back with its corner at (x, y).
Step GrabAndPutAt(int x, int y) {
    // x and y are captured by value because the step runs after this function has returned.
    return [x, y](Machine& m) {
        std::vector<std::uint8_t> grab(200);
        // Both corners are included, so 5 to 14 is ten pixels each way. The square takes in the
        // box's corner at (10, 10); put at (0, 0), that corner lands on (5, 5) and changes pixels
        // there, while at (5, 5) every pixel meets its own value.
        GrabRect(m, 5, 5, 14, 14, grab);
        PutGrab(m, x, y, grab);
    };
}

TEST(ScreenChanges, OnlyAWriteThatGivesACellOrPixelAnotherValueCounts) {
    struct Case {
        const char* what;
        Step before;
        Step write;
        bool changes;
    };
    const Step text = [](Machine& m) { SetTextMode(m); };
    const Step abc = [](Machine& m) { Text(m, 3, 5, "abc"); };
    const Step textAbc = TextScreenWithAbc;
    const Step scroll = LineEndOnRow25;
    const Step mode13 = Mode13WithBox;
    const Case kCases[] = {
        {"the same text again", textAbc, abc, false},
        {"one other character", textAbc, [](Machine& m) { Text(m, 3, 5, "abd"); }, true},
        {"the same text in other colours", textAbc, AbcInOtherColours, true},
        {"a colour or cursor set alone", text, ColourAndCursor, false},
        {"a blank screen scrolled", text, scroll, false},
        {"a screen with text scrolled", textAbc, scroll, true},
        {"a clear screen cleared", text, [](Machine& m) { ClearScreen(m); }, false},
        {"the same box", mode13, [](Machine& m) { DrawBox(m, 10, 10, 20, 20, 9, false); }, false},
        {"a box in part over the other", mode13, [](Machine& m) { DrawBox(m, 15, 15, 25, 25, 9, false); },
         true},
        {"a pixel of its own colour", mode13, [](Machine& m) { SetPixel(m, 10, 15, 9); }, false},
        {"a pixel of another colour", mode13, [](Machine& m) { SetPixel(m, 10, 15, 8); }, true},
        {"a pixel off the screen", mode13, [](Machine& m) { SetPixel(m, -1, 0, 9); }, false},
        {"a grab put back where it was taken", mode13, GrabAndPutAt(5, 5), false},
        {"a grab put elsewhere", mode13, GrabAndPutAt(0, 0), true},
        {"the default palette loaded in mode 12", [](Machine& m) { SetScreenMode(m, 12); },
         [](Machine& m) {
             std::array<std::int32_t, 256> values{};
             for (std::size_t i = 0; i < 256; ++i) {
                 const Rgb6 c = DefaultPalette()[i];
                 // Blue goes in the high byte and red in the low one: red 1, green 2, blue 3 gives
                 // 3 * 65536 + 2 * 256 + 1 = 197121.
                 values[i] = c.b * 65536 + c.g * 256 + c.r;
             }
             SetPalette(m, values);
         },
         false},
        {"a palette with one other entry", [](Machine& m) { SetScreenMode(m, 12); },
         [](Machine& m) {
             // Every entry is black here, so each entry of the mode's palette that is not black
             // takes another value.
             std::array<std::int32_t, 256> values{};
             SetPalette(m, values);
         },
         true},
        {"a clear graphics screen cleared", [](Machine& m) { SetScreenMode(m, 13); },
         [](Machine& m) { ClearScreen(m); }, false},
    };
    for (const Case& c : kCases) {
        // Each case gets its own session, so no screen content or palette carries over from the
        // case before it.
        test::TestSession t;
        c.before(t.machine);
        // Read after the setup, which itself changes the screen, so that only the measured step
        // can move the counter.
        const std::uint64_t before = t.machine.changes;
        c.write(t.machine);
        // The test asks whether the counter moved, not how far, since one step may change many
        // cells or pixels.
        EXPECT_EQ(t.machine.changes != before, c.changes) << c.what;
    }
}

TEST(ScreenChanges, ADrawingPollNeverWaitsEvenWhenItsStepChangedNothing) {
    test::TestSession t;
    SetScreenMode(t.machine, 13);
    // Polling here puts a poll between the mode change and the loop, so the loop starts with
    // nothing changed since the last poll.
    PollKey(t.machine);
    for (int x = 0; x < 3; ++x) {
        SetPixel(t.machine, x, 0, 0);  // already colour 0
        PollKeyWhileDrawing(t.machine);
        EXPECT_EQ(t.display.lastWaitMs, 0) << x;
    }
    PollKey(t.machine);
    EXPECT_EQ(t.display.lastWaitMs, kWaitForInput);  // a key wait after the drawing may wait
}

}  // namespace
}  // namespace zv
