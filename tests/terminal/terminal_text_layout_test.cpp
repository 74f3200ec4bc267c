// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_text_layout.h"

#include <gtest/gtest.h>

#include "platform/terminal/terminal_glyphs.h"

namespace zv {
namespace {

// A framed screen: double lines at both ends of rows 2-23, text on the rows asked.
TextScreen Framed(std::initializer_list<int> textRows) {
    TextScreen t;
    for (int r = 1; r <= kTextRows; ++r) {
        // 186 is the double vertical line of code page 437; a row needs it at both ends to count
        // as a frame row.
        CellAt(t, r, 1).ch = 186;
        CellAt(t, r, kTextColumns).ch = 186;
    }
    for (int r : textRows) CellAt(t, r, 5).ch = 'A';
    return t;
}

TEST(TextLayout, TwentyFourRowsLeaveOutTheLowestBlankFrameRow) {
    TextScreen t = Framed({});
    // Rows 1 and 25 stay without text too, yet are not candidates: once row 17 is spoiled below,
    // the answer is 0, not one of them.
    for (int r = 2; r <= 24; ++r)
        if (r != 17) CellAt(t, r, 5).ch = 'A';
    EXPECT_EQ(RowToLeaveOut(t), 17);
    const std::optional<TextLayout> layout = LayOutText(t, 24, 100);
    ASSERT_TRUE(layout);
    // The 20 spare columns are split evenly, 10 on each side. Screen rows count from 1 and window
    // rows from 0, so row 16 lands on 15, and row 25 on 23 because row 17 is gone.
    EXPECT_EQ(layout->left, 10);
    EXPECT_EQ(WindowRowOf(*layout, 16), 15);
    EXPECT_EQ(WindowRowOf(*layout, 17), -1);
    EXPECT_EQ(WindowRowOf(*layout, 25), 23);
    // And back: the window cell under the pointer names the screen cell shown there.
    EXPECT_EQ(ScreenCellAt(*layout, 16, 10)->row, 18);
    EXPECT_EQ(ScreenCellAt(*layout, 16, 10)->column, 1);
    EXPECT_FALSE(ScreenCellAt(*layout, 16, 9));

    // A row is blank only in one colour, and only between two frame lines.
    CellAt(t, 17, 40).bg = 7;
    EXPECT_EQ(RowToLeaveOut(t), 0);
    EXPECT_FALSE(LayOutText(t, 24, 80));
    EXPECT_TRUE(LayOutText(t, 25, 80));
    // The colour is put back first, so that the missing frame line alone accounts for the next 0.
    CellAt(t, 17, 40).bg = 0;
    CellAt(t, 17, 80).ch = ' ';
    EXPECT_EQ(RowToLeaveOut(t), 0);
}

TEST(TextLayout, SmallerWindowsDoNotFitAndLargerOnesCentreTheScreen) {
    const TextScreen t = Framed({});
    // Nearly every row here is blank, but only one may be left out, so 23 rows are too few; no
    // column is ever given up.
    EXPECT_FALSE(LayOutText(t, 23, 80));
    EXPECT_FALSE(LayOutText(t, 30, 79));
    const std::optional<TextLayout> big = LayOutText(t, 35, 100);
    ASSERT_TRUE(big);
    // Ten spare rows put five above the screen, so row 25 lands on 5 + 24 = 29.
    EXPECT_EQ(big->top, 5);
    EXPECT_EQ(big->omitted, 0);
    EXPECT_EQ(WindowRowOf(*big, 25), 29);
}

TEST(TerminalGlyphs, WithoutUnicodeLinesUseTheLineDrawingSetAndTheRestIsAscii) {
    struct Case {
        std::uint8_t cp437;
        char lineDrawing;
        char ascii;
    };
    // The letters are those of the VT100 line-drawing set, which has single lines only, so double
    // and mixed forms share a letter: 185 and 181 both become u. A 0 marks the field that is not
    // used.
    const Case kCases[] = {
        {201, 'l', 0}, {187, 'k', 0}, {200, 'm', 0}, {188, 'j', 0}, {205, 'q', 0}, {186, 'x', 0},
        {204, 't', 0}, {185, 'u', 0}, {181, 'u', 0}, {198, 't', 0}, {196, 'q', 0}, {197, 'n', 0},
        {16, '+', 0},  {219, '0', 0}, {176, 'a', 0}, {'A', 0, 'A'}, {'~', 0, '~'}, {130, 0, 'e'},
        {154, 0, 'U'}, {225, 0, 'B'}, {0, 0, ' '},   {255, 0, ' '},
    };
    for (const Case& c : kCases) {
        const Glyph g = TerminalGlyph(c.cp437, false);
        EXPECT_EQ(g.unicode, 0U) << int{c.cp437};
        EXPECT_EQ(g.lineDrawing, c.lineDrawing) << int{c.cp437};
        EXPECT_EQ(g.ascii, c.ascii) << int{c.cp437};
    }
    EXPECT_EQ(TerminalGlyph(201, true).unicode, U'╔');
    EXPECT_EQ(TerminalGlyph(130, true).unicode, U'é');
}

}  // namespace
}  // namespace zv
