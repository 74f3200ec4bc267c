// SPDX-License-Identifier: MIT
// T and U through the command loop.
#include <gtest/gtest.h>

#include "app/browser_fixture.h"
#include "platform/keys.h"
#include "ui/file_page.h"

namespace zv {
namespace {

// Each case gets a fresh browser, is put into its starting state by hand and receives one key. The
// tag, the count, the cursor and the drawn marker must then agree.
TEST(Tagging, MarksFollowTheFullAndLastPageRules) {
    struct Case {
        const char* what;
        int names;
        int page;
        int slot;
        bool markedBefore;
        std::string key;
        bool markedAfter;
        int slotAfter;
    };
    // 100 names: page 1 full, page 2 with 20 names; 80 names: page 2 empty.
    const Case kCases[] = {
        {"full page: T marks and moves on", 100, 1, 5, false, "T", true, 6},
        {"full page: t in lower case", 100, 1, 5, false, "t", true, 6},
        {"full page: T on a mark moves on", 100, 1, 5, true, "T", true, 6},
        {"full page: U unmarks and moves on", 100, 1, 5, true, "U", false, 6},
        {"full page: U on no mark only moves on", 100, 1, 5, false, "u", false, 6},
        {"full page: T at slot 80 stays", 100, 1, 80, false, "T", true, 80},
        {"last page: T marks and moves on", 100, 2, 5, false, "T", true, 6},
        {"last page: T on the last name stays", 100, 2, 20, false, "T", true, 20},
        {"last page: T on a mark does nothing", 100, 2, 5, true, "T", true, 5},
        {"last page: U unmarks and moves on", 100, 2, 5, true, "U", false, 6},
        {"last page: U on no mark does nothing", 100, 2, 5, false, "U", false, 5},
        {"empty last page: T does nothing", 80, 2, 1, false, "T", false, 1},
        {"empty list: T does nothing", 0, 1, 1, false, "T", false, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        test::BrowserFixture f;
        test::WriteNumberedFiles(f.t, c.names, "BMP");
        f.Start();
        f.b.page = c.page;
        f.b.slot = c.slot;
        // The tag and the count are stored separately, so both are set here to start the case
        // consistent.
        TagAt(f.b, c.page, c.slot) = c.markedBefore ? 1 : 0;
        f.b.taggedCount = c.markedBefore ? 1 : 0;
        // Page, slot and tag were written directly into the state, so the page and the highlight
        // are redrawn to match before the key arrives.
        DrawFilePage(f.t.s);
        MoveHighlight(f.t.s);
        // Read after the setup has drawn, so a later difference comes from the key alone.
        const auto changes = f.t.machine.changes;

        f.Turn({c.key});
        EXPECT_EQ(TagAt(f.b, c.page, c.slot), c.markedAfter ? 1 : 0);
        EXPECT_EQ(f.b.taggedCount, c.markedAfter ? 1 : 0);
        EXPECT_EQ(f.b.slot, c.slotAfter);
        EXPECT_TRUE(f.Highlighted(c.slotAfter));
        const Cell marker = CellAt(f.text, f.CellRow(c.slot), f.CellColumn(c.slot));
        EXPECT_EQ(marker.ch, c.markedAfter ? 16 : ' ');
        if (c.markedAfter) {
            EXPECT_EQ(marker.fg, 12);
        }
        // The marker's cell has background 7 while the cursor is on it and 1 once it has left: T
        // on slot 5 moves to 6 and leaves 1, T on slot 80 stays and keeps 7.
        EXPECT_EQ(marker.bg, c.slotAfter == c.slot ? 7 : 1);
        // Three cases get here: T on a mark, U on no mark, and T on the empty page 2. The empty
        // list also changes nothing, but it is on page 1 and is left out.
        if (c.markedBefore == c.markedAfter && c.slot == c.slotAfter && c.page == 2) {
            EXPECT_EQ(f.t.machine.changes, changes) << "nothing happens, nothing is drawn";
        }
    }
}

// The first T moves from slot 10 to 11, Up goes back, and the second T finds the mark already set.
// On a full page it still moves on, but the count must stay 1.
TEST(Tagging, TUpTMarksOnceAndMovesOnAfterEachT) {
    test::BrowserFixture f;
    test::WriteNumberedFiles(f.t, 100, "BMP");
    f.Start();
    f.b.slot = 10;
    f.Turn({"T"});
    f.Turn({key::Up});
    f.Turn({"T"});
    EXPECT_EQ(f.b.taggedCount, 1);
    EXPECT_EQ(TagAt(f.b, 1, 10), 1);
    EXPECT_EQ(TagAt(f.b, 1, 11), 0);
    EXPECT_EQ(f.b.slot, 11);
}

TEST(Tagging, DoesNothingInASnapshotList) {
    test::BrowserFixture f;
    test::WriteNumberedFiles(f.t, 5, "BSV");
    f.Start();
    // The dialog takes all four keys in one turn, two steps down from BMP to BSV. The assertion
    // after it matters because T would tag in a BMP list.
    f.Turn({key::F3, key::Down, key::Down, key::Enter});
    ASSERT_EQ(f.b.fileType, "BSV");
    const auto changes = f.t.machine.changes;
    f.Turn({"T"});
    f.Turn({"u"});
    EXPECT_EQ(f.b.taggedCount, 0);
    EXPECT_EQ(TagAt(f.b, 1, 1), 0);
    EXPECT_EQ(f.b.slot, 1);
    EXPECT_EQ(f.t.machine.changes, changes);
}

}  // namespace
}  // namespace zv
