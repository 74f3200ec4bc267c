// SPDX-License-Identifier: MIT
// What a click means in the browser, whichever display sent it.
#include "app/mouse_meaning.h"

#include <gtest/gtest.h>

#include "app/browser_fixture.h"
#include "platform/keys.h"
#include "records/session.h"
#include "ui/main_screen.h"

namespace zv {
namespace {

TEST(MouseMeaning, LegendItemsAreTheirKeysNamesMoveTheCursorOrShowTheName) {
    struct Case {
        const char* what;
        char kind;
        int row, column;
        std::string key;  // what the command loop gets
        int slot;         // where the cursor is then
    };
    // 20 names on the page, the cursor on slot 1.
    const Case kCases[] = {
        {"F3's first letter", kMouseClick, 20, 45, key::F3, 1},
        {"the end of a two-word item", kMouseClick, 21, 19, key::F5, 1},
        {"F8's last letter", kMouseClick, 21, 74, key::F8, 1},
        {"the gap after an item", kMouseClick, 21, 21, "", 1},
        {"the name filter's item below them", kMouseClick, 22, 11, "/", 1},
        {"a name moves the cursor", kMouseClick, 4, 10, "", 3},
        {"the second grid column", kMouseClick, 3, 22, "", 18},
        {"a double click shows the name", kMouseDoubleClick, 4, 10, key::Enter, 3},
        {"an empty slot", kMouseClick, 6, 22, "", 1},
        {"the frame", kMouseClick, 1, 1, "", 1},
        {"outside the text screen", kMouseClick, 0, 0, "", 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        test::BrowserFixture f;
        test::WriteNumberedFiles(f.t, 20, "BMP");
        f.Start();
        EXPECT_EQ(BrowserKeyOf(f.t.s, MouseKey(c.kind, c.row, c.column)), c.key);
        EXPECT_EQ(f.b.slot, c.slot);
        EXPECT_TRUE(f.Highlighted(c.slot));
        if (c.slot != 1) {
            EXPECT_FALSE(f.Highlighted(1));
        }
    }
    // Every other key passes as it is.
    test::BrowserFixture f;
    f.Start();
    EXPECT_EQ(BrowserKeyOf(f.t.s, key::F2), key::F2);
    EXPECT_EQ(BrowserKeyOf(f.t.s, "t"), "t");
}

// Only the legend's own rows hold keys: a name or a message that reads like an item
// is clicked as what it is.
TEST(MouseMeaning, TextThatReadsLikeALegendItemIsNoKey) {
    test::BrowserFixture f;
    f.t.WriteFile("A.BMP", "");
    f.t.WriteFile("F6 - copy.bmp", "");
    f.Start();
    ASSERT_EQ(test::RowUtf8(f.text, 3, 5, 13), "F6 - copy.bmp");
    EXPECT_EQ(BrowserKeyOf(f.t.s, MouseKey(kMouseClick, 3, 6)), "");
    EXPECT_EQ(f.b.slot, 2);
    EXPECT_TRUE(f.Highlighted(2));

    SetStatusMessage(f.b, "Written F2 - x.tga");
    ShowStatus(f.t.s);
    EXPECT_EQ(BrowserKeyOf(f.t.s, MouseKey(kMouseClick, 25, 11)), "");
}

}  // namespace
}  // namespace zv
