// SPDX-License-Identifier: MIT
#include "app/file_type_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "support/screen_dump.h"
#include "support/test_session.h"
#include "ui/main_screen.h"

namespace zv {
namespace {

TEST(ChooseFileType, DrawsAYellowOnCyanBoxOverTheGrid) {
    test::TestSession t;
    DrawMainScreen(t.s);
    t.display.AddKey(key::Enter);
    ChooseFileType(t.s);
    const TextScreen& text = t.machine.text;
    std::string top = " ╔";
    for (int i = 0; i < 40; ++i) top += "═";
    EXPECT_EQ(test::RowUtf8(text, 7, 19, 44), top + "╗ ");
    EXPECT_EQ(test::RowUtf8(text, 8, 20, 42), "║  File Type" + std::string(29, ' ') + "║");
    // The box has grown downward by two rows for its six items, a blank row below the last.
    for (int row = 9; row <= 16; ++row) {
        EXPECT_EQ(test::RowUtf8(text, row, 20, 1), "║") << row;
        EXPECT_EQ(test::RowUtf8(text, row, 61, 1), "║") << row;
    }
    EXPECT_EQ(test::RowUtf8(text, 17, 20, 1), "╚");
    EXPECT_EQ(test::RowUtf8(text, 17, 61, 1), "╝");
    EXPECT_EQ(test::RowUtf8(text, 10, 30, 12), "BMP - Bitmap");
    EXPECT_EQ(test::RowUtf8(text, 11, 30, 11), "TGA - Targa");
    EXPECT_EQ(test::RowUtf8(text, 12, 30, 11), "BSV - BSave");
    EXPECT_EQ(test::RowUtf8(text, 13, 30, 22), "PNG - Network Graphics");
    EXPECT_EQ(test::RowUtf8(text, 14, 30, 26), "GIF - Graphics Interchange");
    EXPECT_EQ(test::RowUtf8(text, 15, 30, 16), "PCX - Paintbrush");
    EXPECT_EQ(test::RowUtf8(text, 16, 21, 40), std::string(40, ' '));
    for (int row = 7; row <= 17; ++row) {
        if (row == 10) continue;  // the highlighted item
        EXPECT_EQ(test::BackgroundRow(text, row, 20, 42), std::string(42, 'B')) << row;
        EXPECT_EQ(test::ForegroundRow(text, row, 20, 42), std::string(42, 'E')) << row;
    }
    EXPECT_EQ(test::BackgroundRow(text, 10, 29, 14), "B777777777777B");
    EXPECT_EQ(test::ForegroundRow(text, 10, 30, 12), std::string(12, '0'));
    // Outside the box the browser is untouched.
    EXPECT_EQ(test::BackgroundRow(text, 9, 19, 1), "1");
    EXPECT_EQ(test::BackgroundRow(text, 18, 20, 42), std::string(42, '1'));
}

TEST(ChooseFileType, UpAndDownMoveWithoutWrappingAndEnterChooses) {
    struct Case {
        std::vector<std::string> keys;  // Enter is added at the end
        std::string listed;             // fileType before the dialog
        std::string chosen;
        int highlightedRow;  // where the bar stands when the dialog ends
    };
    const Case kCases[] = {
        // The first pass shows the type listed before, then the choice follows the rows.
        {{}, "TGA", "BMP", 11},
        {{}, "BMP", "BMP", 10},
        {{key::Down}, "BSV", "TGA", 11},
        {{key::Down, key::Down}, "BMP", "BSV", 12},
        {{key::Down, key::Down, key::Down}, "BMP", "PNG", 13},
        {{key::Down, key::Down, key::Down, key::Down}, "BMP", "GIF", 14},
        {{key::Down, key::Down, key::Down, key::Down, key::Down}, "BMP", "PCX", 15},
        {{key::Down, key::Down, key::Down, key::Down, key::Down, key::Down}, "BMP", "PCX", 15},
        {{key::Up}, "TGA", "BMP", 10},
        {{key::Down, key::Up}, "BMP", "BMP", 10},
        {{key::F3, "x", key::Left, key::Down}, "BMP", "TGA", 11},
    };
    for (const Case& c : kCases) {
        test::TestSession t;
        DrawMainScreen(t.s);
        t.s.browser.fileType = c.listed;
        for (const std::string& k : c.keys) t.display.AddKey(k);
        t.display.AddKey(key::Enter);
        ChooseFileType(t.s);
        const BrowserState& b = t.s.browser;
        EXPECT_EQ(b.fileType, c.chosen) << c.keys.size() << " keys from " << c.listed;
        EXPECT_EQ(b.lastKey, key::Enter);
        EXPECT_EQ(t.display.polls, c.keys.size() + 1);
        for (int row = 10; row <= 15; ++row) {
            EXPECT_EQ(test::BackgroundRow(t.machine.text, row, 30, 1), row == c.highlightedRow ? "7" : "B")
                << c.keys.size() << " keys from " << c.listed << ", row " << row;
        }
    }
}

TEST(ChooseFileType, WaitingForAKeyLeavesTheScreenAlone) {
    test::TestSession t;
    DrawMainScreen(t.s);
    t.s.browser.fileType = "BSV";
    t.display.AddKey(key::Enter, 200);
    ChooseFileType(t.s);
    // Once the bar stands on its row, idle passes repaint nothing, so the polls may
    // wait for input instead of spinning.
    EXPECT_GT(t.display.waitingPolls, 190u);
    EXPECT_EQ(t.s.browser.fileType, "BMP");
}

}  // namespace
}  // namespace zv
