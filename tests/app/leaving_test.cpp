// SPDX-License-Identifier: MIT
// Esc leaves every dialog and prompt without doing anything, and a closed window
// ends each of them the same way before the program ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/browser_fixture.h"
#include "platform/keys.h"
#include "support/picture_files.h"

namespace zv {
namespace {

TEST(Leaving, EscOrAClosedWindowInADialogOrPromptDoesNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;  // the first starts the command
        bool tagFirst;                  // the batch's dialog rather than the single one
    };
    const Case kCases[] = {
        {"F3 dialog", {key::F3, key::Down}, false},
        {"Save File Type", {key::F6, key::Down}, false},
        {"Save File Type of a batch", {key::F6, key::Down, key::Down}, true},
        {"F4 scale prompt", {key::F4, key::Up}, false},
        {"F8 scale prompt", {key::F8, key::Down}, false},
    };
    for (const Case& c : kCases) {
        for (const std::string& leave : {key::Esc, test::kCloseWindow}) {
            SCOPED_TRACE(std::string(c.what) + (leave == key::Esc ? ", Esc" : ", window closed"));
            test::BrowserFixture f;
            for (const char* name : {"A.BMP", "B.BMP", "C.BMP"})
                f.t.WriteFile(name, test::BmpBytes(test::Pattern(16, 8)));
            f.Start();
            f.Turn({c.tagFirst ? "T" : key::Down});  // the cursor on B.BMP either way
            const auto tags = f.b.tags;
            const auto names = f.b.fileNames;
            const auto entries = f.t.Entries();
            const auto beeps = f.display.beeps;

            std::vector<std::string> keys = c.keys;
            keys.push_back(leave);
            const auto before = f.display.polls;
            for (const std::string& k : keys) f.display.AddKey(k);
            EXPECT_TRUE(RunTurn(f.t.s)) << "the quit prompt does not open";
            EXPECT_EQ(f.display.polls - before, keys.size());

            EXPECT_EQ(f.t.Entries(), entries) << "nothing written";
            EXPECT_EQ(f.display.beeps, beeps) << "nothing shown";
            EXPECT_EQ(f.b.fileType, "BMP");
            EXPECT_EQ(f.b.fileNames, names);
            EXPECT_EQ(f.b.tags, tags);
            EXPECT_EQ(f.b.slot, 2);
            EXPECT_TRUE(f.Highlighted(2));
            EXPECT_EQ(f.t.machine.vga.mode, 0);
            EXPECT_EQ(f.b.lastKey, "");
            // The dialog is gone from the page.
            for (int row = 7; row <= 15; ++row)
                EXPECT_EQ(test::BackgroundRow(f.text, row, 2, 78).find('B'), std::string::npos) << row;
            // A closed window then ends the program at the next turn, without asking.
            EXPECT_EQ(RunTurn(f.t.s), leave == key::Esc) << "closed window: the loop ends";
            if (leave == key::Esc) {
                f.display.AddKeys({key::Esc, "Y"});
                EXPECT_FALSE(RunTurn(f.t.s));
            }
        }
    }
}

}  // namespace
}  // namespace zv
