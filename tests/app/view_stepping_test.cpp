// SPDX-License-Identifier: MIT
// From the full view to the next and the previous listed file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/browser_fixture.h"
#include "platform/keys.h"
#include "support/picture_files.h"

namespace zv {
namespace {

// Hands its scripted keys out only to polls that may wait, that is at a view's key
// wait and in the idle browser, never to the polls of a drawing (which would swallow
// them); notes the colour of the picture's first pixel at each key wait of a view.
class KeyWaitDisplay : public test::RecordingDisplay {
   public:
    std::string Poll(const Machine& machine, int waitMs) override {
        if (waitMs == 0) {
            ++polls;
            return "";
        }
        if (machine.vga.mode != 0 && pendingKeys() > 0) shown.push_back(machine.vga.pixels[0]);
        return RecordingDisplay::Poll(machine, waitMs);
    }
    std::vector<int> shown;
};

TEST(ViewStepping, RightAndLeftShowTheNextAndPreviousFileAndTheCursorFollows) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;  // after Enter on A.BMP
        std::vector<int> shown;         // the pictures shown, by their colour
        int slotAfter;
    };
    const Case kCases[] = {
        {"next, next, previous, then back", {key::Right, key::PgDn, key::PgUp, "x"}, {1, 2, 3, 2}, 2},
        {"Esc returns like any other key", {key::Right, key::Esc}, {1, 2}, 2},
        {"past the last file the browser comes back", {key::Right, key::Right, key::Right}, {1, 2, 3}, 3},
        {"before the first file too", {key::Left}, {1}, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        test::TestSession t;
        KeyWaitDisplay display;
        display.idleLimit = 200'000;
        t.machine.display = &display;
        for (int i = 1; i <= 3; ++i) {
            const std::string name = std::string(1, static_cast<char>('A' + i - 1)) + ".BMP";
            t.WriteFile(name, test::BmpBytes(test::MakePicture(8, 4, [i](int, int) { return i; })));
        }
        StartBrowser(t.s);
        display.AddKey(key::Enter);
        for (const std::string& k : c.keys) display.AddKey(k);
        // The browser's first poll after drawing does not wait: turns until Enter is taken.
        while (display.pendingKeys() == c.keys.size() + 1) EXPECT_TRUE(RunTurn(t.s));
        EXPECT_EQ(display.pendingKeys(), 0u);
        EXPECT_EQ(display.shown, c.shown);
        EXPECT_EQ(t.machine.vga.mode, 0);
        EXPECT_EQ(t.s.browser.slot, c.slotAfter);
        EXPECT_EQ(test::BackgroundRow(t.machine.text, 1 + c.slotAfter, 4, 15), std::string(15, '7'));
        EXPECT_EQ(t.s.browser.lastKey, "") << "the key that ended the view starts nothing";
    }
}

}  // namespace
}  // namespace zv
