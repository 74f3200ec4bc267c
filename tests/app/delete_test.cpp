// SPDX-License-Identifier: MIT
// D through the command loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/browser_fixture.h"
#include "platform/keys.h"
#include "ui/file_page.h"

namespace zv {
namespace {

std::string Name(int k) { return test::NumberedName(k, "BMP"); }

// Tags must move with the names when the list closes up. T on slot 10 tags name 10 and steps to
// 11; deleting name 5 then shifts the later names up by one, so name 10 and its tag belong in slot
// 9, and slot 10 must not keep a stale tag.
TEST(Delete, YDeletesTheFileAndTheTagsStayWithTheirNames) {
    test::BrowserFixture f;
    test::WriteNumberedFiles(f.t, 30, "BMP");
    f.Start();
    f.b.slot = 10;
    f.Turn({"T"});
    for (int i = 0; i < 6; ++i) f.Turn({key::Up});  // from slot 11 back to 5
    ASSERT_EQ(f.b.slot, 5);
    ASSERT_EQ(f.b.taggedCount, 1);

    EXPECT_TRUE(f.Turn({"d", "y"}));
    EXPECT_FALSE(f.t.Exists(Name(5)));
    EXPECT_EQ(f.t.Entries().size(), 29u);
    // The cursor steps back one slot after a deletion, here from 5 to 4.
    EXPECT_EQ(f.b.slot, 4);
    EXPECT_TRUE(f.Highlighted(4));
    EXPECT_EQ(f.b.lastPageCount, 29);
    EXPECT_EQ(FileNameAt(f.b, 1, 5), Name(6));
    EXPECT_EQ(FileNameAt(f.b, 1, 9), Name(10));
    EXPECT_EQ(TagAt(f.b, 1, 9), 1);
    EXPECT_EQ(FileNameAt(f.b, 1, 10), Name(11));
    EXPECT_EQ(TagAt(f.b, 1, 10), 0);
    // Slot 9 is drawn at row (9 - 1) % 16 + 2 = 10, column 4. The marker character there shows
    // that the screen was repainted along with the tag data.
    EXPECT_EQ(CellAt(f.text, f.CellRow(9), f.CellColumn(9)).ch, 16);
    EXPECT_EQ(CellAt(f.text, f.CellRow(10), f.CellColumn(10)).ch, ' ');
    EXPECT_EQ(f.b.taggedCount, 1);
    EXPECT_EQ(f.StatusLine(), std::string(80, ' '));
    // The prompt named the file and the answers.
    EXPECT_NE(std::find(f.display.statusLines.begin(), f.display.statusLines.end(),
                        test::StatusRow("Delete " + Name(5) + " (Y/N)")),
              f.display.statusLines.end());
}

// Stepping back from slot 1 would give slot 0, which does not exist, so the cursor stays.
TEST(Delete, OnSlotOneTheCursorStaysAndTheNextNameMovesIn) {
    test::BrowserFixture f;
    test::WriteNumberedFiles(f.t, 3, "BMP");
    f.Start();
    f.Turn({"D", "Y"});
    EXPECT_EQ(f.b.slot, 1);
    EXPECT_EQ(FileNameAt(f.b, 1, 1), Name(2));
    EXPECT_TRUE(f.Highlighted(1));
}

// Name 81 is alone on page 2. Without it 80 names remain, and the list keeps an empty second page
// instead of falling back to page 1.
TEST(Delete, TheOnlyNameOfTheLastPageLeavesAnEmptyPage) {
    test::BrowserFixture f;
    test::WriteNumberedFiles(f.t, 81, "BMP");
    f.Start();
    f.Turn({key::PgDn});
    f.Turn({"D", "Y"});
    EXPECT_FALSE(f.t.Exists(Name(81)));
    EXPECT_EQ(f.b.page, 2);
    EXPECT_EQ(f.b.pageCount, 2);
    EXPECT_EQ(f.b.lastPageCount, 0);
    EXPECT_EQ(f.b.slot, 1);
    EXPECT_EQ(test::RowUtf8(f.text, 1, 60, 12), "Page 2 of 2 ");
}

TEST(Delete, AnyOtherAnswerKeepsTheFileAndEscDoesNotQuit) {
    struct Case {
        std::string answer;
        std::string lastKey;  // the answer, a letter in upper case
    };
    // Esc and F2 are commands of their own, so they show that an answer is used up by the prompt
    // and not dispatched afterwards.
    const Case kCases[] = {{"N", "N"}, {key::Esc, key::Esc}, {key::F2, key::F2}, {"z", "Z"}};
    for (const auto& [answer, lastKey] : kCases) {
        test::BrowserFixture f;
        test::WriteNumberedFiles(f.t, 3, "BMP");
        f.Start();
        f.b.slot = 2;
        EXPECT_TRUE(f.Turn({"D", answer}));
        EXPECT_TRUE(f.t.Exists(Name(2)));
        EXPECT_EQ(f.b.slot, 2);
        EXPECT_EQ(f.StatusLine(), std::string(80, ' '));
        EXPECT_EQ(f.b.lastKey, lastKey);
        // No quit prompt was shown.
        for (const std::string& line : f.display.statusLines) EXPECT_EQ(line.find("Quit"), std::string::npos);
    }
}

TEST(Delete, AWholeLongNameIsDeletedAndNamedInThePrompt) {
    test::BrowserFixture f;
    const std::string longName = "holiday-at-the-seaside.bmp";
    f.t.WriteFile(longName, "");
    f.t.WriteFile("holiday-at-th.bmp", "");  // what a cut name would point at
    f.Start();
    // The shorter name sorts first, since '.' comes before 'e', which puts the long name in slot
    // 2.
    ASSERT_EQ(FileNameAt(f.b, 1, 2), longName);
    f.b.slot = 2;
    f.Turn({"D", "Y"});
    EXPECT_FALSE(f.t.Exists(longName));
    EXPECT_TRUE(f.t.Exists("holiday-at-th.bmp"));
    EXPECT_NE(std::find(f.display.statusLines.begin(), f.display.statusLines.end(),
                        test::StatusRow("Delete " + longName + " (Y/N)")),
              f.display.statusLines.end());
}

TEST(Delete, OnAnEmptyEntryNothingIsAsked) {
    test::BrowserFixture f;
    f.Start();
    const auto changes = f.t.machine.changes;
    // Turn expects exactly one poll for the one key, so a prompt waiting for an answer would fail
    // here as well.
    f.Turn({"D"});
    EXPECT_EQ(f.t.machine.changes, changes);
    EXPECT_EQ(test::RowUtf8(f.text, 25, 2, 17), "No BMP files here");
}

// The message, and the list searched again: the vanished name is no longer shown and
// the cursor stays on its position as far as the list still reaches.
TEST(Delete, AFileGoneBehindTheBrowsersBackIsReportedAndTheListRefreshed) {
    test::BrowserFixture f;
    test::WriteNumberedFiles(f.t, 20, "BMP");
    f.Start();
    f.b.slot = 20;
    f.b.previousSlot = 20;
    MoveHighlight(f.t.s);
    std::filesystem::remove(f.t.Path(Name(20)));
    // A second file vanishes too, so that dropping the confirmed name alone is not enough: that
    // would leave 19 names, while a new search finds 18.
    std::filesystem::remove(f.t.Path(Name(3)));

    EXPECT_TRUE(f.Turn({"D", "Y"}));
    EXPECT_EQ(f.StatusLine(), test::StatusRow("File not found: " + Name(20)));
    EXPECT_EQ(test::RowUtf8(f.text, 1, 1, 1), "╔");
    EXPECT_EQ(test::RowUtf8(f.text, 1, 60, 12), "Page 1 of 1 ");
    EXPECT_EQ(f.b.lastPageCount, 18);
    EXPECT_EQ(FileNameAt(f.b, 1, 3), Name(4));
    // Slot 20 lies past the 18 names left, so the cursor is pulled back to the last of them.
    EXPECT_EQ(f.b.slot, 18);
    EXPECT_TRUE(f.Highlighted(18));
    EXPECT_EQ(f.b.lastKey, "");

    // The user goes on: the next command works as ever.
    f.Turn({key::Up});
    EXPECT_EQ(f.b.slot, 17);
    // With name 3 gone, each later name sits one slot lower than its number, so slot 17 holds name
    // 18.
    f.Turn({"D", "Y"});
    EXPECT_FALSE(f.t.Exists(Name(18)));
    EXPECT_EQ(f.StatusLine(), std::string(80, ' '));
}

// The confirmed name and no other: with x.BMP gone from another shell, its case twin
// X.bmp stays; a read-only file is refused and stays too.
TEST(Delete, OnlyTheConfirmedFileGoesNeverATwinOrAReadOnlyFile) {
    struct Case {
        const char* what;
        const char* message;
    };
    const Case kCases[] = {{"gone", "File not found: x.BMP"}, {"read-only", "Permission denied: x.BMP"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        test::BrowserFixture f;
        f.t.WriteFile("x.BMP", "listed");
        // The twin differs in case alone, so the test needs a folder that tells upper from lower
        // case; elsewhere both writes would reach the same file.
        f.t.WriteFile("X.bmp", "twin");
        f.Start();
        // The order in which the list puts the two twins is not assumed; the cursor goes to
        // whichever slot holds x.BMP.
        f.b.slot = FileNameAt(f.b, 1, 1) == "x.BMP" ? 1 : 2;
        f.b.previousSlot = f.b.slot;
        ASSERT_EQ(FileNameAt(f.b, 1, f.b.slot), "x.BMP");
        // On POSIX systems the permissions of the folder, not of the file, decide whether a name
        // can be removed, so the refusal of a read-only file has to come from the browser's own
        // check.
        if (std::string(c.what) == "gone")
            std::filesystem::remove(f.t.Path("x.BMP"));
        else
            std::filesystem::permissions(f.t.Path("x.BMP"), std::filesystem::perms::owner_read);
        f.Turn({"D", "Y"});
        EXPECT_EQ(f.StatusLine(), test::StatusRow(c.message));
        EXPECT_EQ(f.t.ReadText("X.bmp"), "twin");
    }
}

}  // namespace
}  // namespace zv
