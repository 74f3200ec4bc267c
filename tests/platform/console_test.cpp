// SPDX-License-Identifier: MIT
#include "platform/console.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/service_error.h"
#include "support/screen_dump.h"
#include "support/test_session.h"

namespace zv {
namespace {

// The first column holds the sign, a blank for zero and above, and a blank always follows the
// digits. Negative zero has to print like plain zero, without a minus.
TEST(FormatNumber, FramesNumbersWithBlanks) {
    struct Case {
        double value;
        const char* text;
    };
    const Case kCases[] = {
        {12, " 12 "},
        {-3, "-3 "},
        {0, " 0 "},
        {-0.0, " 0 "},
        {1, " 1 "},
        {10, " 10 "},
        {6.25, " 6.25 "},
        {12.5, " 12.5 "},
        {25, " 25 "},
        {100, " 100 "},
        {0.5, " 0.5 "},
        {-1.5, "-1.5 "},
        {65534, " 65534 "},
        {1234567890, " 1234567890 "},
        // Fractions show the seven significant digits of a single-precision real.
        {100.0 / 150, " 0.6666667 "},
        {99.5, " 99.5 "},
        {0.00001, " 0.00001 "},
    };
    for (const Case& c : kCases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

TEST(FormatUsing, RightAlignsDigitFieldsAndRounds) {
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    const Case kCases[] = {
        {"###", 7, "  7"},
        {"###", 0, "  0"},
        {"###", 100, "100"},
        {"###", 99.5, "100"},  // halves round away from zero
        {"###", 2.5, "  3"},
        {"###", -7, " -7"},
        {"######", 65078, " 65078"},
        {"###.#", 63.5546875, " 63.6"},
        {"###.#", 0.5, "  0.5"},
        {"###.#", 1.25, "  1.3"},
        {"###.#", 63.0, " 63.0"},
        {"###.#", 999.9, "999.9"},
        // Too wide for the pattern: in full after "%", running past the field.
        {"###", 1000, "%1000"},
        {"######", 1234567, "%1234567"},
        {"###.#", 999.96, "%1000.0"},
        {"###", -100, "%-100"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(FormatUsing(c.format, c.value), c.text) << c.format << " " << c.value;
}

TEST(Console, PrintWritesAtTheCursorInTheCurrentColours) {
    test::TestSession t;
    SetTextMode(t.machine);
    SetColour(t.machine, 14, 1);
    Locate(t.machine, 3, 10);
    // These are three single code page bytes, filling columns 10 to 12. The number then takes
    // columns 13 to 16 with its two blanks, which leaves the cursor at 17.
    Print(t.machine, "\xC9\xCD\xBB");
    PrintNumber(t.machine, 12);
    // The nine cells run from column 9 to 17, one more on either side than was printed, so the
    // checks also show that the neighbours kept their blank and their colours. E is colour 14 as a
    // hex digit.
    EXPECT_EQ(test::RowUtf8(t.machine.text, 3, 9, 9), " ╔═╗ 12  ");
    EXPECT_EQ(test::ForegroundRow(t.machine.text, 3, 9, 9), "7EEEEEEE7");
    EXPECT_EQ(test::BackgroundRow(t.machine.text, 3, 9, 9), "011111110");
    EXPECT_EQ(t.machine.text.row, 3);
    EXPECT_EQ(t.machine.text.column, 17);
    PrintUsing(t.machine, "###.#", 63.5546875);
    EXPECT_EQ(test::RowUtf8(t.machine.text, 3, 17, 6), " 63.6 ");
    // The last argument ends the line, taking the cursor to column 1 of the next row.
    Print(t.machine, "x", true);
    EXPECT_EQ(t.machine.text.row, 4);
    EXPECT_EQ(t.machine.text.column, 1);
}

TEST(Console, TextWrapsPastColumn80AndFillingRow25DoesNotScroll) {
    test::TestSession t;
    SetTextMode(t.machine);
    Locate(t.machine, 1, 79);
    // Columns 79 and 80 take "ab", and the rest goes on at column 1 of row 2.
    Print(t.machine, "abcd");
    EXPECT_EQ(test::RowUtf8(t.machine.text, 1, 79, 2), "ab");
    EXPECT_EQ(test::RowUtf8(t.machine.text, 2, 1, 3), "cd ");

    // Filling row 25 to its last cell leaves the screen where it is.
    Locate(t.machine, 1, 1);
    Print(t.machine, "top");
    Locate(t.machine, 25, 1);
    // Exactly 80 characters reach the last cell. "top" still being in row 1 afterwards proves that
    // nothing scrolled.
    Print(t.machine, std::string(80, 's'));
    EXPECT_EQ(test::RowUtf8(t.machine.text, 1, 1, 3), "top");
    EXPECT_EQ(test::RowUtf8(t.machine.text, 25), std::string(80, 's'));

    // A newline there scrolls everything up by one row.
    Print(t.machine, "", true);
    // The full row must move up just once. If the filled row and the newline each caused a scroll,
    // the text would be in row 23.
    EXPECT_EQ(test::RowUtf8(t.machine.text, 24), std::string(80, 's'));
    EXPECT_EQ(test::RowUtf8(t.machine.text, 25), std::string(80, ' '));
    EXPECT_EQ(t.machine.text.row, 25);
    EXPECT_EQ(t.machine.text.column, 1);
}

TEST(Console, ClearScreenBlanksInTheBackgroundColourAndHomesTheCursor) {
    test::TestSession t;
    SetTextMode(t.machine);
    Print(t.machine, "junk");
    // The colour is set before clearing because the blanks take the background current at that
    // moment; "junk" was printed in the old one.
    SetColour(t.machine, 14, 1);
    ClearScreen(t.machine);
    for (int r = 1; r <= kTextRows; ++r) {
        ASSERT_EQ(test::RowUtf8(t.machine.text, r), std::string(80, ' '));
        ASSERT_EQ(test::BackgroundRow(t.machine.text, r), std::string(80, '1'));
    }
    EXPECT_EQ(t.machine.text.row, 1);
    EXPECT_EQ(t.machine.text.column, 1);

    SetTextMode(t.machine);  // back to white on black
    // Besides resetting the colours, setting the mode must repaint the cells, which were blanks on
    // background 1 until now.
    EXPECT_EQ(CellAt(t.machine.text, 1, 1), (Cell{32, 7, 0}));
}

TEST(Console, OutOfRangeCursorOrColourIsAnIllegalFunctionCall) {
    test::TestSession t;
    SetTextMode(t.machine);
    // Each pair puts one coordinate a single step outside its limits, rows 1 to 25 and columns 1
    // to 80, and keeps the other valid, so neither check can hide behind the other.
    for (auto [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
        try {
            Locate(t.machine, row, column);
            // This is reached only when Locate accepts the position, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << row << "," << column;
        } catch (const ServiceError& e) {
            EXPECT_EQ(e.message(), kIllegalFunctionCall);
        }
    }
    // One call breaks the foreground from above and the other the background from below, each with
    // a valid partner.
    EXPECT_THROW(SetColour(t.machine, 16, 1), ServiceError);
    EXPECT_THROW(SetColour(t.machine, 1, -1), ServiceError);
}

// Every poll uses up the reason not to wait, so the order of the calls matters: a poll after a
// change gets a wait of 0, and the next one, with nothing new, gets kWaitForInput.
TEST(PollKey, WaitsForInputOnlyWhenNothingChangedAndNoKeyCameSinceThePreviousPoll) {
    test::TestSession t;
    SetTextMode(t.machine);
    PollKey(t.machine);
    EXPECT_EQ(t.display.lastWaitMs, 0);  // the screen was just set up
    PollKey(t.machine);
    EXPECT_EQ(t.display.lastWaitMs, kWaitForInput);  // idle
    Print(t.machine, "x");
    PollKey(t.machine);
    EXPECT_EQ(t.display.lastWaitMs, 0);  // drawing goes on at full speed
    PollKey(t.machine);
    EXPECT_EQ(t.display.lastWaitMs, kWaitForInput);
    // A key: the poll after it may not sleep, so a loop that draws what the key
    // did after reading it gets to draw it before the next wait.
    t.display.AddKey(key::Down);
    EXPECT_EQ(PollKey(t.machine), key::Down);
    PollKey(t.machine);
    EXPECT_EQ(t.display.lastWaitMs, 0);
    // The key bought one poll without a wait; with nothing drawn since, this one waits again.
    PollKey(t.machine);
    EXPECT_EQ(t.display.lastWaitMs, kWaitForInput);
}

TEST(PollKey, ScriptedKeysArriveInOrderAndNotBeforeTheirPoll) {
    test::TestSession t;
    t.display.AddKey(key::F3);
    // The 5 is the poll at which the key arrives, counted from 1. F3 answers poll 1, polls 2 to 4
    // come back empty, and Esc, queued behind "Y" with no poll of its own, follows at poll 6.
    t.display.AddKey("Y", 5);
    t.display.AddKey(key::Esc);
    EXPECT_EQ(PollKey(t.machine), key::F3);
    EXPECT_EQ(PollKey(t.machine), "");
    EXPECT_EQ(PollKey(t.machine), "");
    EXPECT_EQ(PollKey(t.machine), "");
    EXPECT_EQ(PollKey(t.machine), "Y");  // poll 5
    EXPECT_EQ(PollKey(t.machine), key::Esc);
    EXPECT_EQ(PollKey(t.machine), "");
    EXPECT_TRUE(IsExtended(key::F3, '='));
}

TEST(Beep, RingsTheDisplaysBell) {
    test::TestSession t;
    // Two calls in a row must count as two rings, not merge into one.
    Beep(t.machine);
    Beep(t.machine);
    EXPECT_EQ(t.display.beeps, 2u);
}

}  // namespace
}  // namespace zv
