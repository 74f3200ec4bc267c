// SPDX-License-Identifier: MIT
// Arrows, PgUp and PgDn through the command loop.
#include <gtest/gtest.h>

#include "app/browser_fixture.h"
#include "platform/keys.h"
#include "ui/file_page.h"

namespace zv {
namespace {

// Left and Right move by a column of 16 slots and are refused, not clipped, when the target is
// outside the page. On a full page 64 + 16 = 80 is allowed and 65 + 16 = 81 is not; with 20 names
// 4 goes to 20 and 5 stays.
TEST(Cursor, ArrowsMoveWithinTheirBounds) {
    struct Case {
        const char* what;
        int names;  // in the folder
        int page;
        int from;
        std::string key;
        int to;
    };
    // 100 names: page 1 is full, page 2 the last page with 20 names.
    // 80 names: page 2 is an empty last page. 0 names: the empty list.
    const Case kCases[] = {
        {"down into the next column", 100, 1, 16, key::Down, 17},
        {"up into the previous column", 100, 1, 17, key::Up, 16},
        {"down at slot 80", 100, 1, 80, key::Down, 80},
        {"up at slot 1", 100, 1, 1, key::Up, 1},
        {"right from 64 to 80", 100, 1, 64, key::Right, 80},
        {"right at 65", 100, 1, 65, key::Right, 65},
        {"left at 16", 100, 1, 16, key::Left, 16},
        {"left from 17 to 1", 100, 1, 17, key::Left, 1},
        {"last page: right from 4 to 20", 100, 2, 4, key::Right, 20},
        {"last page: right at 5", 100, 2, 5, key::Right, 5},
        {"last page: down at the last name", 100, 2, 20, key::Down, 20},
        {"last page: down to the last name", 100, 2, 19, key::Down, 20},
        {"last page: left from 20 to 4", 100, 2, 20, key::Left, 4},
        {"last page: up", 100, 2, 17, key::Up, 16},
        {"empty last page: down", 80, 2, 1, key::Down, 1},
        {"empty last page: right", 80, 2, 1, key::Right, 1},
        {"empty last page: up", 80, 2, 1, key::Up, 1},
        {"empty last page: left", 80, 2, 1, key::Left, 1},
        {"empty list: down", 0, 1, 1, key::Down, 1},
        {"empty list: right", 0, 1, 1, key::Right, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        test::BrowserFixture f;
        test::WriteNumberedFiles(f.t, c.names, "BMP");
        f.Start();
        f.b.page = c.page;
        f.b.slot = c.from;
        // Page and slot were set behind the browser's back, so the screen is brought into step
        // first. The change counter is read after that; otherwise this drawing would count as the
        // work of the key.
        DrawFilePage(f.t.s);
        MoveHighlight(f.t.s);
        const auto changes = f.t.machine.changes;
        f.Turn({c.key});
        EXPECT_EQ(f.b.slot, c.to);
        EXPECT_EQ(f.b.page, c.page);
        EXPECT_TRUE(f.Highlighted(c.to));
        if (c.to == c.from) {
            EXPECT_EQ(f.t.machine.changes, changes) << "a refused move draws nothing";
        } else {
            EXPECT_FALSE(f.Highlighted(c.from));
        }
    }
}

// The 170 names make pages of 80, 80 and 10. Slots other than 1 are set before the paging keys, so
// an accepted key shows by its reset to slot 1 and a refused one by leaving the slot alone.
TEST(Cursor, PagingLandsOnSlotOneAndStopsAtBothEnds) {
    test::BrowserFixture f;
    test::WriteNumberedFiles(f.t, 170, "BMP");  // three pages
    f.Start();
    f.b.slot = 33;
    f.Turn({key::PgUp});  // on page 1: nothing
    EXPECT_EQ(f.b.page, 1);
    EXPECT_EQ(f.b.slot, 33);

    f.Turn({key::PgDn});
    EXPECT_EQ(f.b.page, 2);
    EXPECT_EQ(f.b.slot, 1);
    EXPECT_EQ(test::RowUtf8(f.text, 1, 60, 12), "Page 2 of 3 ");
    // Page 2 starts with name 80 + 1 = 81.
    EXPECT_EQ(test::RowUtf8(f.text, 2, 5, 8), test::NumberedName(81, "BMP"));
    EXPECT_TRUE(f.Highlighted(1));
    EXPECT_FALSE(f.Highlighted(33));

    f.Turn({key::PgDn});
    f.b.slot = 5;
    f.Turn({key::PgDn});  // on the last page: nothing
    EXPECT_EQ(f.b.page, 3);
    EXPECT_EQ(f.b.slot, 5);

    // Paging back also lands on slot 1, not on the last slot of the page before.
    f.Turn({key::PgUp});
    EXPECT_EQ(f.b.page, 2);
    EXPECT_EQ(f.b.slot, 1);
    EXPECT_EQ(test::RowUtf8(f.text, 1, 60, 12), "Page 2 of 3 ");
}

}  // namespace
}  // namespace zv
