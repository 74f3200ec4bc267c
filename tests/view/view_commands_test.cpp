// SPDX-License-Identifier: MIT
// The Enter, F4 and F5 commands on real files in a temporary folder: probe, load,
// view, key wait and the browser back, as the command loop runs them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/keys.h"
#include "platform/text_screen.h"
#include "support/picture_files.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"
#include "view/full_view.h"
#include "view/quick_view.h"
#include "view/scaled_preview.h"
#include "view/view_fixture.h"

namespace zv {
namespace {

using test::PatternColour;

// Keeps the graphics screen as it was when the bell rang, that is when a view had
// drawn its last pixel; afterwards the browser has replaced it.
class BellRecorder : public HeadlessDisplay {
   public:
    explicit BellRecorder(const Machine& m) : machine_(m) {}
    void Beep() override {
        HeadlessDisplay::Beep();
        atBell = machine_.vga;
    }
    std::optional<Vga> atBell;

   private:
    const Machine& machine_;
};

std::string StatusText(const Machine& m) {
    std::string text = RowText(m.text, 25).substr(1, 60);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

int PixelOf(const Vga& v, int x, int y) { return v.pixels[static_cast<std::size_t>(y * v.width + x)]; }

class ViewCommand : public ::testing::Test {
   protected:
    ViewCommand() : bell(t.machine) { t.machine.display = &bell; }

    // Lists one file and puts the cursor on it, with the browser on the screen.
    void List(const std::string& type, const std::string& name) {
        BrowserState& b = t.s.browser;
        b.fileType = type;
        b.fileNames[0][0] = name;
        b.pageCount = 1;
        b.lastPageCount = 1;
        b.currentName = name;
        DrawMainScreen(t.s);
        DrawFilePage(t.s);
        MoveHighlight(t.s);
    }

    test::TestSession t;
    BellRecorder bell;
};

TEST_F(ViewCommand, EnterShowsABmpThenAKeyBringsTheBrowserBack) {
    t.WriteFile("PIC.BMP", test::BmpBytes(test::MakePicture(100, 50, PatternColour)));
    List("BMP", "PIC.BMP");
    t.s.browser.lastKey = key::Enter;
    // The drawing polls once per pixel and swallows what it reads, so the closing key
    // is queued for the first poll of the key wait.
    bell.AddKey("x", 100 * 50 + 1);
    EnterCommand(t.s);
    ASSERT_TRUE(bell.atBell);
    EXPECT_EQ(bell.atBell->mode, 13);
    EXPECT_EQ(PixelOf(*bell.atBell, 0, 0), PatternColour(0, 0));
    EXPECT_EQ(PixelOf(*bell.atBell, 99, 49), PatternColour(99, 49));
    EXPECT_EQ(PixelOf(*bell.atBell, 100, 0), 0);
    EXPECT_EQ(t.machine.vga.mode, 0);
    EXPECT_EQ(StatusText(t.machine), "");
    EXPECT_EQ(t.s.browser.lastKey, "");
    EXPECT_NE(RowText(t.machine.text, 2).find("PIC.BMP"), std::string::npos);
}

TEST_F(ViewCommand, EscDuringTheFullViewReturnsAtOnceKeepingEnter) {
    t.WriteFile("PIC.BMP", test::BmpBytes(test::MakePicture(100, 50, PatternColour)));
    List("BMP", "PIC.BMP");
    t.s.browser.lastKey = key::Enter;
    test::EscAtPoll(bell, 1000);
    EnterCommand(t.s);
    EXPECT_EQ(bell.beeps, 0u);
    EXPECT_EQ(bell.polls, 1000u);  // no key wait after the stop
    EXPECT_EQ(t.s.browser.lastKey, key::Enter);
    EXPECT_EQ(t.machine.vga.mode, 0);
    EXPECT_EQ(StatusText(t.machine), "");
}

TEST_F(ViewCommand, RefusedFilesGetTheMessageAndNoGraphics) {
    struct Case {
        const char* type;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const auto pixel = [](int, int) { return 1; };
    const Case kCases[] = {
        {"BMP", test::BmpBytes(test::MakePicture(321, 1, pixel)),
         "Unsupported File Format: 321 x 1 is larger than 320 x 200"},
        {"TGA", test::TgaBytes(test::MakePicture(1, 201, pixel)),
         "Unsupported File Format: 1 x 201 is larger than 320 x 200"},
    };
    for (const Case& c : kCases) {
        for (void (*command)(Session&) : {EnterCommand, PreviewCommand, QuickViewCommand}) {
            test::TestSession u;
            const std::string name = std::string("BIG.") + c.type;
            u.WriteFile(name, c.bytes);
            u.s.browser.fileType = c.type;
            u.s.browser.currentName = name;
            u.s.browser.lastKey = key::F4;
            command(u.s);
            EXPECT_EQ(StatusText(u.machine), c.message) << name;
            EXPECT_EQ(u.display.polls, 0u) << name;  // no prompt, no view, no key wait
            EXPECT_EQ(u.display.beeps, 0u) << name;
            EXPECT_EQ(u.s.browser.lastKey, key::F4) << name;
        }
    }
}

TEST_F(ViewCommand, EnterInTheBsvListShowsTheSnapshot) {
    // A 256-colour grab of 2 x 2: bit width 16, height 2, then the four indexes.
    t.WriteFile("SHOT.BSV", test::MakeBsv({16, 0, 2, 0, 9, 8, 7, 6}));
    t.WriteFile("SHOT.PAL", test::MakePal(1));
    List("BSV", "SHOT.BSV");
    t.s.browser.lastKey = key::Enter;
    bell.AddKey(key::Esc);  // any key, Esc too, ends the snapshot view
    EnterCommand(t.s);
    ASSERT_TRUE(bell.atBell);
    EXPECT_EQ(bell.atBell->mode, 13);
    EXPECT_EQ(PixelOf(*bell.atBell, 0, 0), 9);
    EXPECT_EQ(PixelOf(*bell.atBell, 1, 1), 6);
    EXPECT_EQ(PixelOf(*bell.atBell, 2, 0), 0);
    EXPECT_EQ(bell.atBell->palette[200], (Rgb6{63 - 200 % 64, 50, 200 % 64}));
    EXPECT_EQ(t.machine.vga.mode, 0);
    EXPECT_EQ(StatusText(t.machine), "");
    EXPECT_EQ(t.s.browser.lastKey, "");
}

// A grab of 2 x 2 whose file holds only its first row: that row is shown, the rest is
// black (entry 0, never what the snapshot viewed before left), and the status line
// says so once the browser is back.
TEST_F(ViewCommand, EnterOnASnapshotCutShortShowsWhatItHoldsAndSaysSo) {
    t.WriteFile("SHOT.BSV", test::MakeBsv({16, 0, 2, 0, 9, 8}));
    t.WriteFile("SHOT.PAL", test::MakePal(1));
    t.s.image.grabBuffer.fill(0xCC);
    List("BSV", "SHOT.BSV");
    t.s.browser.lastKey = key::Enter;
    bell.AddKey(key::Esc);
    EnterCommand(t.s);
    ASSERT_TRUE(bell.atBell);
    EXPECT_EQ(PixelOf(*bell.atBell, 1, 0), 8);
    EXPECT_EQ(PixelOf(*bell.atBell, 0, 1), 0);
    EXPECT_EQ(PixelOf(*bell.atBell, 1, 1), 0);
    EXPECT_EQ(StatusText(t.machine), "Snapshot is cut short: the rest is black");
}

TEST_F(ViewCommand, EnterInTheBsvListRefusesASnapshotInTheWrongMode) {
    // A 256-colour grab of 320 x 1 with a palette file naming the 16-colour mode: its
    // width word of 2560 read as pixels cannot fit 640 columns. The loader refuses it
    // on the text screen and waits for a key; the browser stays, no view is shown.
    std::vector<std::uint8_t> grab = {0x00, 0x0A, 1, 0};
    grab.resize(4 + 320, 5);
    t.WriteFile("SHOT.BSV", test::MakeBsv(grab));
    t.WriteFile("SHOT.PAL", test::MakePal(0));
    List("BSV", "SHOT.BSV");
    t.s.browser.lastKey = key::Enter;
    bell.AddKey("x");
    EnterCommand(t.s);
    EXPECT_EQ(bell.beeps, 0u);
    EXPECT_EQ(bell.pendingKeys(), 0u);
    EXPECT_EQ(t.machine.vga.mode, 0);
    EXPECT_EQ(StatusText(t.machine), "Unsupported File Format: snapshot does not fit the screen");
    EXPECT_EQ(t.s.browser.lastKey, key::Enter);
    EXPECT_NE(RowText(t.machine.text, 2).find("SHOT.BSV"), std::string::npos);
}

TEST_F(ViewCommand, F4ConfirmedWithEnterPreviewsAtAQuarter) {
    t.WriteFile("PIC.BMP", test::BmpBytes(test::MakePicture(320, 200, PatternColour)));
    List("BMP", "PIC.BMP");
    t.s.browser.lastKey = key::F4;
    bell.AddKey(key::Enter);
    bell.AddKey("x", 1 + 80 * 50 + 1);  // after the prompt's poll and the 80 x 50 preview
    PreviewCommand(t.s);
    ASSERT_TRUE(bell.atBell);
    EXPECT_EQ(PixelOf(*bell.atBell, 1, 0), PatternColour(4, 0));
    EXPECT_EQ(PixelOf(*bell.atBell, 79, 49), PatternColour(316, 196));
    EXPECT_EQ(PixelOf(*bell.atBell, 80, 0), 0);
    EXPECT_EQ(t.s.browser.scaleFactor, 4);  // the step stays after the command
    EXPECT_EQ(StatusText(t.machine), "");
    EXPECT_EQ(t.s.browser.lastKey, "");
}

TEST_F(ViewCommand, F4StoppedByEscLeavesNoEnterForTheFullView) {
    t.WriteFile("PIC.BMP", test::BmpBytes(test::MakePicture(320, 200, PatternColour)));
    List("BMP", "PIC.BMP");
    t.s.browser.lastKey = key::F4;
    bell.AddKeys({key::Down, key::Down, key::Down, key::Enter});
    bell.AddKey(key::Esc, 4 + 10);  // the 10th pixel of the 6.25 % preview
    PreviewCommand(t.s);
    EXPECT_EQ(bell.beeps, 0u);
    EXPECT_EQ(bell.polls, 14u);
    EXPECT_EQ(t.s.browser.scaleFactor, 16);
    EXPECT_EQ(t.s.browser.lastKey, "");
    EXPECT_EQ(t.machine.vga.mode, 0);
    EXPECT_EQ(StatusText(t.machine), "");
}

TEST_F(ViewCommand, F5ShowsASixteenColourTgaInMode12) {
    // Every pixel stays within 0-15, so the reader picks the 16-colour mode. (Indexes
    // above 15 drawn as 15 are pinned on the store in the full-view tests: the reader
    // gives such a file the 256-colour mode.)
    const auto pixel = [](int x, int y) { return (x + y) % 16; };
    t.WriteFile("PIC.TGA", test::TgaBytes(test::MakePicture(20, 16, pixel)));
    List("TGA", "PIC.TGA");
    t.s.browser.lastKey = key::F5;
    // One poll per box of the three block passes, then one per pixel.
    const int polls = 3 * 2 + 5 * 4 + 10 * 8 + 20 * 16;
    bell.AddKey("x", polls + 1);
    QuickViewCommand(t.s);
    ASSERT_TRUE(bell.atBell);
    EXPECT_EQ(bell.atBell->mode, 12);
    EXPECT_EQ(PixelOf(*bell.atBell, 0, 7), 7);
    EXPECT_EQ(PixelOf(*bell.atBell, 5, 7), 12);
    EXPECT_EQ(PixelOf(*bell.atBell, 19, 15), 2);
    EXPECT_EQ(PixelOf(*bell.atBell, 24, 16), 8);  // the fringe of the last 9 x 9 box: pixel (16, 8)
    EXPECT_EQ(StatusText(t.machine), "");
    EXPECT_EQ(t.s.browser.lastKey, "");
}

TEST_F(ViewCommand, F5StoppedByEscKeepsItsKey) {
    t.WriteFile("PIC.BMP", test::BmpBytes(test::MakePicture(64, 64, PatternColour)));
    List("BMP", "PIC.BMP");
    t.s.browser.lastKey = key::F5;
    test::EscAtPoll(bell, 70);
    QuickViewCommand(t.s);
    EXPECT_EQ(bell.beeps, 0u);
    EXPECT_EQ(bell.polls, 70u);
    EXPECT_EQ(t.s.browser.lastKey, key::F5);
    EXPECT_EQ(t.machine.vga.mode, 0);
    EXPECT_EQ(StatusText(t.machine), "");
}

}  // namespace
}  // namespace zv
