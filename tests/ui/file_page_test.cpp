// SPDX-License-Identifier: MIT
#include "ui/file_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "support/screen_dump.h"
#include "support/test_session.h"
#include "ui/main_screen.h"
#include "ui/numbered_files.h"

namespace zv {
namespace {

// The browser drawn with the listing of the test folder, cursor as the records say.
void ShowList(test::TestSession& t) {
    DrawMainScreen(t.s);
    SearchFiles(t.s, "bmp");
    MoveHighlight(t.s);
}

TEST(SearchFiles, PagesAndLastPageFollowTheNumberOfNames) {
    struct Case {
        int names;
        int pageCount;
        int lastPageCount;
        const char* status = "";  // what the status line says after the search
    };
    const Case kCases[] = {
        {0, 1, 0, "No BMP files here"},
        {1, 1, 1},
        {17, 1, 17},
        {79, 1, 79},
        {80, 2, 0},
        {81, 2, 1},
        {799, 10, 79},
        {800, 10, 80},
        {850, 10, 80, "800 of 850 BMP files listed"},
    };
    for (const Case& c : kCases) {
        test::TestSession t;
        test::WriteNumberedFiles(t, c.names, "BMP");
        SearchFiles(t.s, "bmp");
        const BrowserState& b = t.s.browser;
        EXPECT_EQ(b.pageCount, c.pageCount) << c.names << " names";
        EXPECT_EQ(b.lastPageCount, c.lastPageCount) << c.names << " names";
        std::string status = std::string(" ") + c.status;
        status.resize(80, ' ');
        EXPECT_EQ(test::RowUtf8(t.machine.text, 25), status) << c.names << " names";
        // The k-th name stands at page ceil(k / 80), the remaining entries are empty.
        int listed = 0;
        for (int p = 1; p <= kPages; ++p) {
            for (int s = 1; s <= kSlots; ++s) {
                const int k = (p - 1) * kSlots + s;
                const std::string expected = k <= std::min(c.names, 800) ? test::NumberedName(k, "BMP") : "";
                ASSERT_EQ(b.fileNames[p - 1][s - 1], expected)
                    << c.names << " names, page " << p << " slot " << s;
                listed += !expected.empty();
            }
        }
        EXPECT_EQ(listed, std::min(c.names, 800));
    }
}

TEST(SearchFiles, ListsOnlyTheChosenTypeLeavesTheCursorAndKeepsTagsOnTheirNames) {
    test::TestSession t;
    t.WriteFile("b.tga", "");
    t.WriteFile("A.TGA", "");
    t.WriteFile("C.BMP", "");
    t.WriteFile("D.BSV", "");
    BrowserState& b = t.s.browser;
    b.fileType = "TGA";
    b.page = 1;
    b.slot = 2;
    SearchFiles(t.s, "tga");
    TagAt(b, 1, 2) = 1;  // b.tga
    b.taggedCount = 1;
    // A new name sorting first moves b.tga on; its tag goes with it.
    t.WriteFile("0.tga", "");
    DrawMainScreen(t.s);
    SearchFiles(t.s, "tga");
    EXPECT_EQ(b.fileNames[0][0], "0.tga");
    EXPECT_EQ(b.fileNames[0][1], "A.TGA");
    EXPECT_EQ(b.fileNames[0][2], "b.tga");
    EXPECT_EQ(b.fileNames[0][3], "");
    EXPECT_EQ(b.slot, 2);
    EXPECT_EQ(TagAt(b, 1, 2), 0);
    EXPECT_EQ(TagAt(b, 1, 3), 1);
    EXPECT_EQ(b.taggedCount, 1);
    // The status line is left empty, and no cell is highlighted yet.
    EXPECT_EQ(test::RowUtf8(t.machine.text, 25), std::string(80, ' '));
    EXPECT_EQ(test::RowUtf8(t.machine.text, 2, 4, 16), " 0.tga          ");
    for (int row = 2; row <= 17; ++row)
        EXPECT_EQ(test::BackgroundRow(t.machine.text, row, 4, 76), std::string(76, '1'));
}

// Files removed from outside between two searches: the page and the cursor move back
// into the shorter list, so no "Page 3 of 2" and no cursor beyond the last name.
TEST(SearchFiles, KeepsThePageAndCursorWithinAShorterList) {
    struct Case {
        int names;
        int page, slot;
        int wantPage, wantSlot;
    };
    const Case kCases[] = {
        {170, 3, 5, 3, 5},                        // still there
        {100, 3, 5, 2, 5},                        // the page has gone: the last page, the slot within it
        {90, 3, 40, 2, 10}, {80, 2, 1, 2, 1},     // 80 names end with an empty page
        {0, 3, 7, 1, 1},    {170, 1, 80, 1, 80},  // a full page keeps every slot
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.names << " names, page " << c.page << " slot " << c.slot);
        test::TestSession t;
        test::WriteNumberedFiles(t, c.names, "BMP");
        BrowserState& b = t.s.browser;
        b.page = c.page;
        b.slot = c.slot;
        DrawMainScreen(t.s);
        SearchFiles(t.s, "bmp");
        EXPECT_EQ(b.page, c.wantPage);
        EXPECT_EQ(b.slot, c.wantSlot);
        EXPECT_EQ(test::RowUtf8(t.machine.text, 1, 60, 4), "Page");
        EXPECT_EQ(test::RowUtf8(t.machine.text, 1, 65, 1), std::to_string(c.wantPage));
    }
}

TEST(SearchFiles, WritesAndDeletesNothingInTheFolder) {
    test::TestSession t;
    test::WriteNumberedFiles(t, 3, "BMP");
    // A file that happens to carry the old listing file's name is the user's, and stays.
    t.WriteFile("$$temp$$.$$$", "the user's own file");
    const auto before = t.Entries();
    SearchFiles(t.s, "bmp");
    EXPECT_EQ(t.Entries(), before);
    EXPECT_EQ(t.ReadText("$$temp$$.$$$"), "the user's own file");
    EXPECT_EQ(t.s.browser.fileNames[0][2], test::NumberedName(3, "BMP"));
}

TEST(DrawFilePage, EmptyListShowsPageOneOfOneAndAHighlightAtTheFirstCell) {
    test::TestSession t;
    ShowList(t);
    const TextScreen& text = t.machine.text;
    EXPECT_EQ(test::RowUtf8(text, 1, 58, 17), "  Page 1 of 1    ");
    EXPECT_EQ(test::ForegroundRow(text, 1, 60, 12), std::string(12, 'F'));
    for (int row = 2; row <= 17; ++row)
        EXPECT_EQ(test::RowUtf8(text, row, 2, 78), std::string(78, ' ')) << row;
    // The bar covers the marker position and the 14 name columns; the trailing blank
    // keeps its normal colours.
    EXPECT_EQ(test::BackgroundRow(text, 2, 2, 19), "1177777777777777711");
    EXPECT_EQ(test::ForegroundRow(text, 2, 4, 16), "000000000000000E");
}

TEST(DrawFilePage, SeventeenNamesFillTheFirstColumnAndStartTheSecond) {
    test::TestSession t;
    test::WriteNumberedFiles(t, 17, "BMP");
    ShowList(t);
    const TextScreen& text = t.machine.text;
    for (int k = 1; k <= 16; ++k) {
        EXPECT_EQ(test::RowUtf8(text, k + 1, 4, 16), " " + GridName(test::NumberedName(k, "BMP")) + " ") << k;
    }
    EXPECT_EQ(test::RowUtf8(text, 2, 19, 16), " " + GridName(test::NumberedName(17, "BMP")) + " ");
    EXPECT_EQ(test::RowUtf8(text, 2, 20, 8), test::NumberedName(17, "BMP"));
    EXPECT_EQ(test::RowUtf8(text, 3, 19, 16), std::string(16, ' '));
    // Names are yellow on blue; the first one carries the bar.
    EXPECT_EQ(test::ForegroundRow(text, 3, 4, 16), std::string(16, 'E'));
    EXPECT_EQ(test::BackgroundRow(text, 3, 4, 16), std::string(16, '1'));
    EXPECT_EQ(test::BackgroundRow(text, 2, 19, 16), std::string(16, '1'));
    EXPECT_EQ(test::BackgroundRow(text, 2, 4, 15), std::string(15, '7'));
}

TEST(DrawFilePage, LaysTheEightyCellsOfAPageOutColumnByColumn) {
    test::TestSession t;
    test::WriteNumberedFiles(t, 850, "BMP");
    BrowserState& b = t.s.browser;
    DrawMainScreen(t.s);
    SearchFiles(t.s, "bmp");
    b.page = 10;
    DrawFilePage(t.s);
    const TextScreen& text = t.machine.text;
    // Page 10 holds names 721 to 800; names after the 800th are not listed.
    const int kColumns[] = {4, 19, 34, 49, 64};
    for (int s = 1; s <= kSlots; ++s) {
        const int row = (s - 1) % 16 + 2;
        const int column = kColumns[(s - 1) / 16];
        EXPECT_EQ(test::RowUtf8(text, row, column + 1, 14), GridName(test::NumberedName(720 + s, "BMP")))
            << s;
    }
    EXPECT_EQ(test::RowUtf8(text, 1, 58, 17), "  Page 10 of 10  ");
    // Column 79 is the last cell's trailing blank, just inside the frame.
    EXPECT_EQ(test::RowUtf8(text, 17, 79, 2), " ║");
}

TEST(DrawFilePage, AShorterPageIndicatorLeavesOnlyBlanksBehindALongerOne) {
    test::TestSession t;
    test::WriteNumberedFiles(t, 800, "BMP");
    BrowserState& b = t.s.browser;
    DrawMainScreen(t.s);
    SearchFiles(t.s, "bmp");
    b.page = 10;
    DrawFilePage(t.s);
    b.page = 9;
    DrawFilePage(t.s);
    EXPECT_EQ(test::RowUtf8(t.machine.text, 1, 56, 21), "═╡  Page 9 of 10   ╞═");
}

TEST(DrawFilePage, EightyNamesEndWithAnEmptySecondPage) {
    test::TestSession t;
    test::WriteNumberedFiles(t, 81, "BMP");
    BrowserState& b = t.s.browser;
    ShowList(t);
    EXPECT_EQ(test::RowUtf8(t.machine.text, 1, 60, 12), "Page 1 of 2 ");
    b.page = 2;
    DrawFilePage(t.s);
    EXPECT_EQ(test::RowUtf8(t.machine.text, 2, 4, 16), " " + GridName(test::NumberedName(81, "BMP")) + " ");
    EXPECT_EQ(test::RowUtf8(t.machine.text, 3, 4, 16), std::string(16, ' '));
    EXPECT_EQ(test::RowUtf8(t.machine.text, 1, 60, 12), "Page 2 of 2 ");
}

TEST(DrawFilePage, TagMarkerIsLightRedOnBlueAndOnWhiteUnderTheBar) {
    test::TestSession t;
    test::WriteNumberedFiles(t, 40, "BMP");
    BrowserState& b = t.s.browser;
    ShowList(t);
    TagAt(b, 1, 3) = 1;
    TagAt(b, 1, 17) = 1;  // top of the second column, over the first column's trailing blank
    TagAt(b, 1, 33) = 1;
    b.slot = 33;
    b.previousSlot = 33;
    DrawFilePage(t.s);
    MoveHighlight(t.s);
    const TextScreen& text = t.machine.text;
    EXPECT_EQ(CellAt(text, 4, 4), (Cell{16, 12, 1}));
    EXPECT_EQ(test::RowUtf8(text, 4, 4, 10), "►" + test::NumberedName(3, "BMP") + " ");
    EXPECT_EQ(CellAt(text, 2, 19), (Cell{16, 12, 1}));
    EXPECT_EQ(CellAt(text, 2, 34), (Cell{16, 12, 7}));
    EXPECT_EQ(test::ForegroundRow(text, 2, 34, 16), "C00000000000000E");
    EXPECT_EQ(test::BackgroundRow(text, 2, 34, 16), "7777777777777771");

    // Moving the bar away draws the tagged cell in normal colours with its marker.
    b.previousSlot = 33;
    b.slot = 34;
    MoveHighlight(t.s);
    EXPECT_EQ(CellAt(text, 2, 34), (Cell{16, 12, 1}));
    EXPECT_EQ(test::BackgroundRow(text, 2, 34, 15), std::string(15, '1'));
    EXPECT_EQ(test::BackgroundRow(text, 3, 34, 15), std::string(15, '7'));
    EXPECT_EQ(CellAt(text, 3, 34), (Cell{' ', 0, 7}));
}

TEST(GridName, FillsShortNamesAndMarksCutOnes) {
    struct Case {
        std::string name;
        std::string shown;  // as code-page-437 bytes
    };
    const Case kCases[] = {
        {"", std::string(14, ' ')},
        {"A.BMP", "A.BMP         "},
        {"ABCDEFGHIJ.BMP", "ABCDEFGHIJ.BMP"},
        {"ABCDEFGHIJK.BMP", "ABCDEFGHIJK.B~"},
        {"a picture of the sea.bmp", "a picture of ~"},
        // Characters code page 437 has become its bytes; control characters and
        // characters it lacks are "?", so a name cannot move the cursor or colour the screen.
        {"caf\xC3\xA9.bmp", "caf\x82.bmp      "},
        {"\x1b[2J.bmp", "?[2J.bmp      "},
        {"\xE6\x97\xA5.bmp", "?.bmp         "},
    };
    for (const Case& c : kCases) EXPECT_EQ(GridName(c.name), c.shown) << c.name;
}

TEST(DrawFilePage, ALongNameShowsCutWithATildeButIsKeptWhole) {
    test::TestSession t;
    t.WriteFile("holiday-at-the-sea.bmp", "");
    ShowList(t);
    EXPECT_EQ(t.s.browser.fileNames[0][0], "holiday-at-the-sea.bmp");
    EXPECT_EQ(test::RowUtf8(t.machine.text, 2, 4, 16), " holiday-at-th~ ");
}

}  // namespace
}  // namespace zv
