// SPDX-License-Identifier: MIT
// F1: one screen of help in the browser's frame and colours; any key returns.
#include <gtest/gtest.h>

#include <string>

#include "app/browser_fixture.h"
#include "app/help_command.h"
#include "image/formats.h"
#include "platform/keys.h"
#include "ui/help_screen.h"

namespace zv {
namespace {

// Draws the help straight onto the text screen without the command loop, then reads it back row by
// row: frame on rows 1 and 24, text between them, prompt on row 25.
TEST(Help, OneFramedScreenWithEveryFunctionKeyAndTheTypes) {
    test::TestSession t;
    DrawHelpScreen(t.s, BrowserHelp());
    const TextScreen& text = t.machine.text;
    const std::string top = test::RowUtf8(text, 1);
    // A box-drawing character takes three bytes in UTF-8, so nine bytes are the first three cells.
    EXPECT_EQ(top.substr(0, 9), "╔══");
    EXPECT_NE(top.find(" Zorvane Help "), std::string::npos);
    EXPECT_EQ(test::RowUtf8(text, 24).substr(0, 9), "╚══");
    std::string all;
    for (int row = 2; row <= 23; ++row) {
        const std::string line = test::RowUtf8(text, row);
        EXPECT_EQ(line.substr(0, 3), "║") << row;
        EXPECT_EQ(test::BackgroundRow(text, row, 1, 80), std::string(80, '1')) << row;
        // The newline keeps a search from matching text that runs from one row into the next.
        all += line + "\n";
    }
    for (int n = 1; n <= 8; ++n) EXPECT_NE(all.find(" F" + std::to_string(n) + " "), std::string::npos) << n;
    for (const char* k : {"Arrows", "PgUp PgDn", "Enter", "T U", " D ", " / ", "Esc", "Right PgDn",
                          "Left PgUp", "1 2 3", "+ -", "Alt+1-8", "Mouse", "Mask"})
        EXPECT_NE(all.find(k), std::string::npos) << k;
    for (const ImageFormat& f : ImageFormats()) EXPECT_NE(all.find(f.type), std::string::npos) << f.type;
    EXPECT_EQ(test::RowUtf8(text, 25), test::StatusRow("Any key returns"));
}

TEST(Help, AnyKeyReturnsToTheBrowserAsItWas) {
    test::BrowserFixture f;
    test::WriteNumberedFiles(f.t, 30, "BMP");
    f.Start();
    // Moves the cursor off its starting slot, so a return that reset it would show in the cell
    // comparison.
    f.Turn({key::Down});
    const TextScreen before = f.text;
    // Both keys go into one turn: the help takes the Esc itself, which in the browser would open
    // the quit prompt.
    EXPECT_TRUE(f.Turn({key::F1, key::Esc}));
    EXPECT_NE(std::find(f.display.statusLines.begin(), f.display.statusLines.end(),
                        test::StatusRow("Any key returns")),
              f.display.statusLines.end());
    EXPECT_EQ(f.text.cells, before.cells);
    EXPECT_EQ(f.b.lastKey, "") << "the Esc only ended the help";
}

}  // namespace
}  // namespace zv
