// A view that fails never leaves the program in graphics: the command loop puts the
// browser back on the text screen with the failure on the status line.
#include <gtest/gtest.h>

#include <string>

#include "app/browser_fixture.h"
#include "platform/keys.h"
#include "platform/service_error.h"
#include "support/picture_files.h"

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

}  // namespace
}  // namespace zv
