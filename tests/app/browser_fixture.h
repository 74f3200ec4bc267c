// SPDX-License-Identifier: MIT
#pragma once
// The browser started on a test folder, driven one command-loop turn at a time.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/browser.h"
#include "platform/cp437.h"
#include "platform/headless_display.h"
#include "platform/machine.h"
#include "support/screen_dump.h"
#include "support/test_session.h"
#include "ui/numbered_files.h"

namespace zv::test {

// A scripted "key" that closes the window at its poll instead of arriving.
inline const std::string kCloseWindow{"\x01close"};

// A headless display that also keeps the status line as it stood at every poll, so
// a test can read a prompt that a command showed while it waited for the answer.
class RecordingDisplay : public HeadlessDisplay {
   public:
    std::string Poll(const Machine& machine, int waitMs) override {
        if (statusLines.empty() || machine.changes != seenChanges_) {
            seenChanges_ = machine.changes;
            std::string line = RowUtf8(machine.text, 25);
            if (statusLines.empty() || statusLines.back() != line) statusLines.push_back(std::move(line));
        }
        std::string key = HeadlessDisplay::Poll(machine, waitMs);
        if (key != kCloseWindow) return key;
        closed = true;
        return "";
    }
    // Each distinct status line in the order shown (repeats collapsed).
    std::vector<std::string> statusLines;

   private:
    std::uint64_t seenChanges_ = 0;
};

// Row 25 as ShowStatus paints a message: a blank, the text, blanks to column 80.
inline std::string StatusRow(const std::string& message) {
    std::string row = " " + message;
    row.resize(kTextColumns, ' ');
    return row;
}

struct BrowserFixture {
    TestSession t;
    RecordingDisplay display;
    BrowserState& b = t.s.browser;
    const TextScreen& text = t.machine.text;

    BrowserFixture() {
        t.machine.display = &display;
        // A command left waiting for a key the test did not give fails the test soon.
        display.idleLimit = 200'000;
    }

    void Start() { StartBrowser(t.s); }

    // Queues the keys and runs one turn, which must use every one of them (the first
    // starts the command, the others answer its prompts and dialogs). Returns
    // RunTurn's result: false when the user chose to quit.
    bool Turn(std::initializer_list<std::string> keys) {
        const auto before = display.polls;
        for (const std::string& k : keys) display.AddKey(k);
        const bool goOn = RunTurn(t.s);
        EXPECT_EQ(display.polls - before, keys.size()) << "keys left over or missing";
        return goOn;
    }

    // The screen cell of a slot: row and first column (the marker position).
    static int CellRow(int slot) { return (slot - 1) % 16 + 2; }
    static int CellColumn(int slot) { return 15 * ((slot - 1) / 16) + 4; }
    bool Highlighted(int slot) const {
        return BackgroundRow(text, CellRow(slot), CellColumn(slot), 15) == std::string(15, '7');
    }
    std::string StatusLine() const { return RowUtf8(text, 25); }
};

}  // namespace zv::test
