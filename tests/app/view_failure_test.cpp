// SPDX-License-Identifier: MIT
// A view that fails never leaves the program in graphics: the command loop puts the
// browser back on the text screen with the failure on the status line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/browser_fixture.h"
#include "platform/keys.h"
#include "platform/service_error.h"
#include "support/picture_files.h"
#include "ui/file_page.h"

namespace zv {
namespace {

// A display that fails at a chosen poll, as a terminal that went away would.
class FailingDisplay : public test::RecordingDisplay {
   public:
    std::string Poll(const Machine& machine, int waitMs) override {
        if (polls + 1 == failAt) {
            modeAtFailure = machine.vga.mode;
            throw ServiceError("Device I/O error");
        }
        return RecordingDisplay::Poll(machine, waitMs);
    }
    std::uint64_t failAt = 0;
    int modeAtFailure = -1;
};

TEST(ViewFailure, AFailureWhileDrawingBringsTheBrowserBack) {
    test::TestSession t;
    FailingDisplay display;
    display.idleLimit = 200'000;
    t.machine.display = &display;
    t.WriteFile("PIC.BMP",
                test::BmpBytes(test::MakePicture(100, 50, [](int x, int y) { return 1 + (x + y) % 200; })));
    StartBrowser(t.s);
    display.AddKey(key::Enter);
    display.failAt = display.polls + 1 + 300;  // the 300th pixel of the full view
    RunTurn(t.s);
    EXPECT_EQ(display.modeAtFailure, 13);
    EXPECT_EQ(t.machine.vga.mode, 0);
    EXPECT_EQ(test::RowUtf8(t.machine.text, 25), test::StatusRow("Device I/O error"));
    EXPECT_EQ(test::RowUtf8(t.machine.text, 2, 5, 7), "PIC.BMP");
    EXPECT_EQ(display.beeps, 0u);
}

TEST(ViewFailure, ASnapshotWithoutItsPaletteFileGetsTheMessageAndTheBrowser) {
    test::BrowserFixture f;
    f.t.WriteFile("SHOT.BSV", test::MakeBsv({16, 0, 2, 0, 9, 8, 7, 6}));
    f.Start();
    f.b.fileType = "BSV";
    f.b.fileNames[0][0] = "SHOT.BSV";
    f.display.AddKey(key::Enter);
    RunTurn(f.t.s);
    EXPECT_EQ(f.t.machine.vga.mode, 0);
    EXPECT_EQ(f.StatusLine().substr(0, 25), " File not found: SHOT.pal");
    EXPECT_EQ(f.display.beeps, 0u);
}

// A file removed from outside after it was listed: the command that opens it says so,
// and the list no longer holds its name, so no other command trips over it.
TEST(ViewFailure, AFileGoneSinceTheListingIsNotFoundAndLeavesTheList) {
    for (const std::string& command : {key::Enter, key::F2, key::F7}) {
        SCOPED_TRACE(command);
        test::BrowserFixture f;
        for (const char* name : {"A.BMP", "B.BMP", "C.BMP"})
            f.t.WriteFile(name, test::BmpBytes(test::MakePicture(4, 4, [](int, int) { return 1; })));
        f.Start();
        f.b.slot = 3;
        MoveHighlight(f.t.s);
        std::filesystem::remove(f.t.Path("C.BMP"));
        f.display.AddKey(command);
        RunTurn(f.t.s);
        EXPECT_EQ(f.StatusLine(), test::StatusRow("File not found: C.BMP"));
        EXPECT_EQ(f.b.lastPageCount, 2);
        EXPECT_EQ(test::RowUtf8(f.text, 4, 5, 5), "     ");
        EXPECT_EQ(f.b.slot, 2);
        EXPECT_TRUE(f.Highlighted(2));
    }
}

}  // namespace
}  // namespace zv
