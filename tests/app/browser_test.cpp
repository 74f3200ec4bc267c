// SPDX-License-Identifier: MIT
// Start-up, the dispatch table, F1, F3, the quit prompt and the exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/browser_fixture.h"
#include "app/command_table.h"
#include "platform/keys.h"
#include "platform/service_error.h"

namespace zv {
namespace {

// Ninety BMP names fill the 80 slots of page 1 and leave 10 for page 2, hence pageCount 2 and
// lastPageCount 10. The TGA file must not count.
TEST(StartUp, ShowsPageOneOfTheBmpFilesWithTheTitle) {
    test::BrowserFixture f;
    test::WriteNumberedFiles(f.t, 90, "BMP");
    f.t.WriteFile("OTHER.TGA", "");
    f.Start();
    EXPECT_EQ(f.b.fileType, "BMP");
    EXPECT_EQ(f.b.page, 1);
    EXPECT_EQ(f.b.slot, 1);
    EXPECT_EQ(f.b.pageCount, 2);
    EXPECT_EQ(f.b.lastPageCount, 10);
    EXPECT_EQ(f.StatusLine(), test::StatusRow("Zorvane"));
    EXPECT_EQ(test::RowUtf8(f.text, 1, 56, 21), "═╡  Page 1 of 2    ╞═");
    // Column 4 is the marker position, blank while untagged; the eight-character name starts in
    // column 5, and seven blanks fill up the 16 columns compared.
    EXPECT_EQ(test::RowUtf8(f.text, 2, 4, 16), " " + test::NumberedName(1, "BMP") + std::string(7, ' '));
    EXPECT_TRUE(f.Highlighted(1));
    EXPECT_EQ(test::RowUtf8(f.text, 20, 5, 9), "F1 - Help");
}

// Names after the 800th cannot be reached; every listing that leaves some out says
// so in place of the title, until the next message.
TEST(StartUp, AListCutAt800NamesSaysSoAfterEachListing) {
    // Ten pages of 80 slots hold 800 names, so two of the 802 stay out. Each deletion lets one
    // more move in: after the first, 801 files remain and one is still out; after the second, all
    // 800 fit and the status line goes blank.
    test::BrowserFixture f;
    test::WriteNumberedFiles(f.t, 802, "BMP");
    f.Start();
    EXPECT_EQ(f.b.pageCount, 10);
    EXPECT_EQ(f.StatusLine(), test::StatusRow("800 of 802 BMP files listed"));
    EXPECT_TRUE(f.Turn({"d", "y"}));
    EXPECT_EQ(f.StatusLine(), test::StatusRow("800 of 801 BMP files listed"));
    EXPECT_TRUE(f.Turn({"d", "y"}));
    EXPECT_EQ(f.StatusLine(), std::string(80, ' '));
    // With two names gone from the front, name 802 has moved into the 800th position, which is
    // page 10, slot 80.
    EXPECT_EQ(FileNameAt(f.b, 10, 80), test::NumberedName(802, "BMP"));
}

TEST(StartUp, AFolderThatCannotBeListedEndsTheProgram) {
    test::TestSession t;
    t.machine.folder = t.folder() / "gone";
    // These keys would quit a browser that started in spite of the missing folder, so a lost error
    // shows up as a failed expectation and not as a wait for input.
    t.display.AddKeys({key::Esc, "Y"});
    EXPECT_THROW(RunBrowser(t.s), ServiceError);
}

// The names of the table rows whose key and condition hold for the state as it is.
std::vector<std::string> MatchingRows(const Session& s) {
    std::vector<std::string> rows;
    // Rows are collected in table order, so comparing the whole vector also checks the order and
    // catches a second row that matches by mistake.
    for (const CommandRow& row : CommandTable()) {
        if (row.applies(s)) rows.push_back(row.what);
    }
    return rows;
}

// The state is built by hand, without files or Start, so the cases exercise the conditions of the
// table alone. An empty expected list means that the key starts nothing in that state.
TEST(CommandTable, EachKeyMeetsTheRowsOfItsCommandInOrder) {
    struct Case {
        const char* what;
        std::string fileType;
        int names;
        int page;
        int taggedCount;
        std::string key;
        std::vector<std::string> rows;
    };
    using V = std::vector<std::string>;
    // A page equal to the page count is the last page: with 100 names page 1 is full and page 2
    // holds 20, with 80 names page 2 is last and empty, and with 10 names page 1 is itself the
    // last.
    const Case kCases[] = {
        {"down, full page", "BMP", 100, 1, 0, key::Down, V{"arrows, full page"}},
        {"left, last page", "BMP", 100, 2, 0, key::Left, V{"arrows, last page"}},
        {"PgUp on page 1", "BMP", 100, 1, 0, key::PgUp, V{}},
        {"PgUp on page 2", "BMP", 100, 2, 0, key::PgUp, V{"PgUp"}},
        {"PgDn on the last page", "BMP", 100, 2, 0, key::PgDn, V{}},
        {"F1", "BMP", 100, 1, 0, key::F1, V{"F1 help"}},
        {"/", "BSV", 0, 1, 0, "/", V{"/ name filter"}},
        {"F2, BMP", "BMP", 10, 1, 0, key::F2, V{"F2 file info"}},
        {"F2, TGA", "TGA", 10, 1, 0, key::F2, V{"F2 file info"}},
        {"F2, BSV", "BSV", 10, 1, 0, key::F2, V{}},
        {"F3", "BSV", 0, 1, 0, key::F3, V{"F3 file type"}},
        {"F4", "BMP", 10, 1, 0, key::F4, V{"F4 preview"}},
        {"F5", "BSV", 10, 1, 0, key::F5, V{"F5 quick view"}},
        {"F6", "BMP", 10, 1, 0, key::F6, V{"F6 convert"}},
        {"F7", "BMP", 10, 1, 0, key::F7, V{"F7 gray scale"}},
        {"F8", "TGA", 10, 1, 0, key::F8, V{"F8 scale"}},
        {"Enter", "BSV", 10, 1, 0, key::Enter, V{"Enter full view"}},
        {"t, full page", "BMP", 100, 1, 0, "t", V{"T/U, full page"}},
        {"U, last page", "TGA", 100, 2, 0, "U", V{"T/U, last page"}},
        {"T, BSV", "BSV", 100, 1, 0, "T", V{}},
        {"d", "BSV", 10, 1, 0, "d", V{"D delete"}},
        {"Esc", "BMP", 10, 1, 0, key::Esc, V{"Esc quit"}},
        {"Esc, empty list", "BMP", 0, 1, 0, key::Esc, V{"Esc quit"}},
        // On an empty entry the commands on the file under the cursor do nothing;
        // a batch conversion of marked files still can run.
        {"Enter, empty list", "BMP", 0, 1, 0, key::Enter, V{}},
        {"F2, empty list", "BMP", 0, 1, 0, key::F2, V{}},
        {"F4, empty last page", "BMP", 80, 2, 0, key::F4, V{}},
        {"F5, empty list", "BMP", 0, 1, 0, key::F5, V{}},
        {"F6, empty list", "BMP", 0, 1, 0, key::F6, V{}},
        {"F6, empty last page with marks", "BMP", 80, 2, 3, key::F6, V{"F6 convert"}},
        {"F7, empty list", "BMP", 0, 1, 0, key::F7, V{}},
        {"F8, empty last page", "TGA", 80, 2, 0, key::F8, V{}},
        {"D, empty last page", "BMP", 80, 2, 0, "D", V{}},
    };
    for (const Case& c : kCases) {
        test::BrowserFixture f;
        f.b.fileType = c.fileType;
        // Turns the running number into page and slot, both from 1: name 80 goes to page 1, slot
        // 80, and name 81 to page 2, slot 1.
        for (int k = 1; k <= c.names; ++k) FileNameAt(f.b, (k - 1) / kSlots + 1, (k - 1) % kSlots + 1) = "X";
        // A multiple of 80 gets an extra, empty last page: 80 names make 80 / 80 + 1 = 2 pages
        // with 80 % 80 = 0 names on the last, and no names make one empty page.
        f.b.pageCount = c.names / kSlots + 1;
        f.b.lastPageCount = c.names % kSlots;
        f.b.page = c.page;
        f.b.taggedCount = c.taggedCount;
        f.b.lastKey = c.key;
        // Slot 1 of the shown page stands for the file under the cursor. In the empty-entry cases
        // no name was written there, so currentName is empty too.
        f.b.currentName = FileNameAt(f.b, c.page, 1);
        EXPECT_EQ(MatchingRows(f.t.s), c.rows) << c.what;
    }
}

TEST(CommandLoop, UnknownKeysChangeNothing) {
    test::BrowserFixture f;
    test::WriteNumberedFiles(f.t, 10, "BMP");
    f.Start();
    // The change counter of the machine is the measure here: if it has not moved by the end, none
    // of these keys drew anything.
    const auto changes = f.t.machine.changes;
    for (const std::string& k : {std::string("x"), std::string("\x01"), ExtendedKey('G')}) {
        EXPECT_TRUE(f.Turn({k}));
    }
    // An empty key is a poll that brings nothing; the turn must take it as one poll and return
    // without a command.
    f.Turn({""});
    EXPECT_EQ(f.t.machine.changes, changes);
    EXPECT_EQ(f.b.slot, 1);
    EXPECT_EQ(f.StatusLine(), test::StatusRow("Zorvane"));
}

TEST(CommandLoop, F3ListsTheChosenTypeFromPageOneWithoutMarks) {
    test::BrowserFixture f;
    test::WriteNumberedFiles(f.t, 100, "BMP");
    test::WriteNumberedFiles(f.t, 3, "TGA");
    f.Start();
    f.Turn({key::PgDn});
    // The slot is set directly to save key presses; the T that follows then puts its mark on page
    // 2, slot 3, the position checked after the new listing.
    f.b.slot = 3;
    f.Turn({"T"});
    ASSERT_EQ(f.b.taggedCount, 1);

    // The Enter that closes the dialog starts nothing else.
    f.Turn({key::F3, key::Down, key::Enter});
    EXPECT_EQ(f.b.fileType, "TGA");
    EXPECT_EQ(f.b.page, 1);
    EXPECT_EQ(f.b.slot, 1);
    EXPECT_EQ(f.b.taggedCount, 0);
    EXPECT_EQ(TagAt(f.b, 2, 3), 0);
    EXPECT_EQ(f.b.lastKey, "");
    EXPECT_EQ(f.b.pageCount, 1);
    EXPECT_EQ(f.b.lastPageCount, 3);
    EXPECT_EQ(test::RowUtf8(f.text, 2, 5, 8), test::NumberedName(1, "TGA"));
    EXPECT_TRUE(f.Highlighted(1));
    // The grid covers the dialog entirely; the status line is empty.
    for (int row = 7; row <= 15; ++row)
        EXPECT_EQ(test::BackgroundRow(f.text, row, 2, 78).find('B'), std::string::npos);
    EXPECT_EQ(f.StatusLine(), std::string(80, ' '));

    // Choosing the type already listed still clears the marks and starts over.
    f.Turn({"T"});
    // T also moves the cursor down one slot, so the two presses tag slots 1 and 2 and not the same
    // name twice.
    f.Turn({"T"});
    ASSERT_EQ(f.b.taggedCount, 2);
    // The dialog opens on BMP whatever type is listed, so a single Down chooses TGA again.
    f.Turn({key::F3, key::Down, key::Enter});
    EXPECT_EQ(f.b.fileType, "TGA");
    EXPECT_EQ(f.b.taggedCount, 0);
    EXPECT_EQ(TagAt(f.b, 1, 1), 0);
    EXPECT_EQ(f.b.slot, 1);
}

TEST(QuitPrompt, AnyAnswerButYGoesOnBrowsing) {
    for (const std::string& answer : {std::string("N"), std::string("n"), key::Esc, key::Enter, key::Down}) {
        test::BrowserFixture f;
        test::WriteNumberedFiles(f.t, 10, "BMP");
        f.Start();
        EXPECT_TRUE(f.Turn({key::Esc, answer}));
        EXPECT_EQ(f.StatusLine(), std::string(80, ' '));
        EXPECT_EQ(f.b.slot, 1);  // the answer starts no command
        // The prompt is already wiped when the turn returns, so it can be found only among the
        // status lines recorded at the polls.
        EXPECT_NE(std::find(f.display.statusLines.begin(), f.display.statusLines.end(),
                            test::StatusRow("Quit Y/N : ")),
                  f.display.statusLines.end());
    }
}

TEST(QuitPrompt, YInEitherCaseEndsTheRunOnAClearedWhiteOnBlackScreen) {
    for (const std::string answer : {"Y", "y"}) {
        test::BrowserFixture f;
        test::WriteNumberedFiles(f.t, 10, "BMP");
        // The first Esc is answered with N and the run must go on; the second gets the answer
        // under test. That makes five polls, and a sixth would mean the loop went on after the
        // quit.
        f.display.AddKeys({key::Down, key::Esc, "N", key::Esc, answer});
        RunBrowser(f.t.s);
        EXPECT_EQ(f.display.polls, 5u);
        EXPECT_EQ(f.t.machine.vga.mode, 0);
        for (int row = 1; row <= kTextRows; ++row) {
            ASSERT_EQ(test::RowUtf8(f.text, row), std::string(80, ' ')) << row;
            ASSERT_EQ(test::ForegroundRow(f.text, row), std::string(80, '7')) << row;
            ASSERT_EQ(test::BackgroundRow(f.text, row), std::string(80, '0')) << row;
        }
        EXPECT_EQ(f.t.Entries().size(), 10u);  // the run left the folder as it was
    }
}

// A closed window ends the run between commands without the prompt; the key that came
// with the close starts nothing.
TEST(QuitPrompt, ClosedWindowEndsTheRunWithoutAsking) {
    test::BrowserFixture f;
    test::WriteNumberedFiles(f.t, 10, "BMP");
    f.Start();
    EXPECT_TRUE(f.Turn({key::Down}));
    f.display.closed = true;
    f.display.AddKey("D");
    // RunTurn is called directly because Turn also expects one poll for each queued key, which is
    // not what this test is about.
    EXPECT_FALSE(RunTurn(f.t.s));
    // Had the D been carried out, or its prompt answered, a file could be missing here.
    EXPECT_EQ(f.t.Entries().size(), 10u);
    EXPECT_EQ(
        std::find(f.display.statusLines.begin(), f.display.statusLines.end(), test::StatusRow("Quit Y/N : ")),
        f.display.statusLines.end());
}

TEST(RunBrowser, AWholeSessionOfBrowsingKeys) {
    test::BrowserFixture f;
    test::WriteNumberedFiles(f.t, 100, "BMP");
    // Down twice reaches slot 3, T tags it and steps to 4, Right goes to 20, and t tags that. PgDn
    // lands on page 2, slot 1, Right goes to 17, and d with y deletes name 80 + 17 = 97. Esc and Y
    // end the run.
    f.display.AddKeys(
        {key::Down, key::Down, "T", key::Right, "t", key::PgDn, key::Right, "d", "y", key::Esc, "Y"});
    RunBrowser(f.t.s);
    const BrowserState& b = f.b;
    EXPECT_EQ(b.taggedCount, 2);
    EXPECT_EQ(TagAt(f.t.s.browser, 1, 3), 1);
    EXPECT_EQ(TagAt(f.t.s.browser, 1, 20), 1);
    EXPECT_EQ(b.page, 2);
    EXPECT_EQ(b.slot, 16);  // 17, less one after the deletion
    EXPECT_FALSE(f.t.Exists(test::NumberedName(97, "BMP")));
    EXPECT_EQ(f.t.Entries().size(), 99u);
}

}  // namespace
}  // namespace zv
