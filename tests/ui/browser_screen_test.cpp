// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "support/screen_dump.h"
#include "support/test_session.h"
#include "ui/main_screen.h"

namespace zv {
namespace {

// Builds an expected row as code page 437 bytes from (code, count) runs, for comparison with
// RowText. A full row's counts must add up to 80.
std::string Codes(std::initializer_list<std::pair<int, int>> runs) {
    std::string out;
    for (auto [code, count] : runs)
        out += std::string(static_cast<std::size_t>(count), static_cast<char>(code));
    return out;
}

TEST(DrawMainScreen, DrawsTheFrameWithItsTitleGapCellByCell) {
    test::TestSession t;
    // Starting in a graphics mode makes the mode 0 check below prove that DrawMainScreen itself
    // returns to the text screen.
    SetScreenMode(t.machine, 13);  // coming back from a view
    DrawMainScreen(t.s);
    const TextScreen& text = t.machine.text;
    EXPECT_EQ(t.machine.vga.mode, 0);

    // 1 + 55 + 1 + 17 + 1 + 4 + 1 = 80 cells. The 17 blanks are columns 58 to 74, the gap between
    // the two end pieces.
    const std::string top = Codes({{201, 1}, {205, 55}, {181, 1}, {' ', 17}, {198, 1}, {205, 4}, {187, 1}});
    const std::string inner = Codes({{186, 1}, {' ', 78}, {186, 1}});
    const std::string separator = Codes({{204, 1}, {205, 78}, {185, 1}});
    const std::string bottom = Codes({{200, 1}, {205, 78}, {188, 1}});
    EXPECT_EQ(RowText(text, 1), top);
    // Screen columns count from 1 and string positions from 0. The cast is needed because char may
    // be signed, and 181 would then compare as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(RowText(text, 1)[56]), 181);  // column 57
    EXPECT_EQ(static_cast<unsigned char>(RowText(text, 1)[74]), 198);  // column 75
    for (int row = 2; row <= 18; ++row) EXPECT_EQ(RowText(text, row), inner) << "row " << row;
    EXPECT_EQ(RowText(text, 19), separator);
    // Below the function keys, the name filter's item; then a blank row.
    EXPECT_EQ(RowText(text, 22), Codes({{186, 1}, {' ', 3}}) + "/ - Names" + Codes({{' ', 66}, {186, 1}}));
    EXPECT_EQ(RowText(text, 23), inner);
    EXPECT_EQ(RowText(text, 24), bottom);

    // Rows 1 to 24 are yellow on blue, apart from the bright white legend.
    for (int row = 1; row <= 24; ++row) {
        // The colour rows hold one hex digit per cell: '1' is blue, 'E' (14) yellow and 'F' (15)
        // bright white.
        EXPECT_EQ(test::BackgroundRow(text, row), std::string(80, '1')) << "row " << row;
        // Rows 20 to 22 mix yellow frame cells with white items, so their foreground is checked
        // item by item in the next test.
        if (row < 20 || row > 22) {
            EXPECT_EQ(test::ForegroundRow(text, row), std::string(80, 'E')) << "row " << row;
        }
    }
    EXPECT_EQ(text.row, 1);
    EXPECT_EQ(text.column, 1);
}

TEST(DrawMainScreen, PutsTheLegendAtItsFourColumns) {
    test::TestSession t;
    DrawMainScreen(t.s);
    const TextScreen& text = t.machine.text;
    struct Case {
        int row, column;
        std::string item;
    };
    const Case kCases[] = {
        {20, 5, "F1 - Help"},        {20, 25, "F2 - File Info"}, {20, 45, "F3 - Mask"},
        {20, 65, "F4 - Preview"},    {21, 5, "F5 - Quick View"}, {21, 25, "F6 - Convert"},
        {21, 45, "F7 - Gray Scale"}, {21, 65, "F8 - Scale"},     {22, 5, "/ - Names"},
    };
    for (const Case& c : kCases) {
        const int width = static_cast<int>(c.item.size());
        // Reads one cell more on either side, so an item that is shifted or has stray text against
        // it fails. "F1 - Help" has 9 characters, so 11 cells are read from column 4.
        EXPECT_EQ(test::RowUtf8(text, c.row, c.column - 1, width + 2), " " + c.item + " ") << c.item;
        EXPECT_EQ(test::ForegroundRow(text, c.row, c.column, width), std::string(c.item.size(), 'F'))
            << c.item;
        EXPECT_EQ(test::BackgroundRow(text, c.row, c.column, width), std::string(c.item.size(), '1'))
            << c.item;
    }
    // Whole rows, frame included, also catch stray text between the items.
    EXPECT_EQ(test::RowUtf8(text, 20),
              "║   F1 - Help           F2 - File Info      F3 - Mask           F4 - Preview   ║");
    EXPECT_EQ(test::RowUtf8(text, 21),
              "║   F5 - Quick View     F6 - Convert        F7 - Gray Scale     F8 - Scale     ║");
}

TEST(DrawMainScreen, ShowsTheTitleOnARedStatusLine) {
    test::TestSession t;
    // A message left from earlier must not survive the redraw: DrawMainScreen replaces it with the
    // title.
    SetStatusMessage(t.s.browser, "Loading SOMETHING.BMP");
    DrawMainScreen(t.s);
    // The stored message is padded to its 60-character field: 7 letters and 53 blanks. On screen
    // it starts at column 2, giving 1 + 7 + 72 = 80 cells.
    EXPECT_EQ(t.s.browser.statusMessage, "Zorvane" + std::string(53, ' '));
    EXPECT_EQ(test::RowUtf8(t.machine.text, 25), " Zorvane" + std::string(72, ' '));
    EXPECT_EQ(test::ForegroundRow(t.machine.text, 25), std::string(80, 'F'));
    EXPECT_EQ(test::BackgroundRow(t.machine.text, 25), std::string(80, '4'));
}

TEST(ShowStatus, PaintsTheMessageFromColumnTwoOverAWholeRedRow) {
    struct Case {
        std::string message;
        std::string row;
    };
    // Ten characters longer than the field, so the row expected below is 1 blank, 60 letters and
    // 19 blanks.
    const std::string longText(70, 'x');
    const Case kCases[] = {
        {"", std::string(80, ' ')},
        {"Quit Y/N : ", " Quit Y/N : " + std::string(68, ' ')},
        // A message is a 60-character field: columns 2 to 61, never further.
        {longText, " " + std::string(60, 'x') + std::string(19, ' ')},
    };
    for (const Case& c : kCases) {
        test::TestSession t;
        DrawMainScreen(t.s);
        // Puts a figure in columns 75 to 78, beyond the message field. Without it those cells
        // would be blank already, and the test could not tell whether ShowStatus clears the whole
        // row.
        ShowProgress(t.s);  // overwritten by the next ShowStatus
        SetStatusMessage(t.s.browser, c.message);
        ShowStatus(t.s);
        EXPECT_EQ(test::RowUtf8(t.machine.text, 25), c.row) << c.message;
        EXPECT_EQ(test::BackgroundRow(t.machine.text, 25), std::string(80, '4'));
        EXPECT_EQ(test::ForegroundRow(t.machine.text, 25), std::string(80, 'F'));
        // The cursor ends at the top left, but the current colours stay white on red, so a caller
        // that writes next has to choose its own.
        EXPECT_EQ(t.machine.text.row, 1);
        EXPECT_EQ(t.machine.text.column, 1);
        EXPECT_EQ(t.machine.text.fg, 15);
        EXPECT_EQ(t.machine.text.bg, 4);
    }
}

TEST(ShowProgress, RightAlignsTheFigureInColumns75To78) {
    struct Case {
        std::int16_t percent;
        std::string field;
    };
    // The number is padded to three places before the percent sign, so the sign stays in column 78
    // for 7 as well as for 100.
    const Case kCases[] = {{7, "  7%"}, {100, "100%"}, {0, "  0%"}, {42, " 42%"}};
    for (const Case& c : kCases) {
        test::TestSession t;
        DrawMainScreen(t.s);
        SetStatusMessage(t.s.browser, "Loading A.BMP");
        ShowStatus(t.s);
        // ShowProgress takes the figure from the browser state, so it has to be set before the
        // call.
        t.s.browser.progressPercent = c.percent;
        ShowProgress(t.s);
        const TextScreen& text = t.machine.text;
        EXPECT_EQ(test::RowUtf8(text, 25, 75, 4), c.field) << c.percent;
        // The rest of the line is untouched.
        EXPECT_EQ(test::RowUtf8(text, 25, 1, 74), " Loading A.BMP" + std::string(60, ' '));
        EXPECT_EQ(test::RowUtf8(text, 25, 79, 2), "  ");
        EXPECT_EQ(test::BackgroundRow(text, 25), std::string(80, '4'));
        EXPECT_EQ(test::ForegroundRow(text, 25, 75, 4), "FFFF");
        // Four cells from column 75 leave the cursor at column 79, still on the bottom row.
        EXPECT_EQ(text.row, 25);
        EXPECT_EQ(text.column, 79);
        // Had the screen scrolled, row 2 would have moved up and its side piece 186 would stand
        // here instead of the corner.
        EXPECT_EQ(RowText(text, 1)[0], static_cast<char>(201));  // nothing scrolled
    }
}

}  // namespace
}  // namespace zv
