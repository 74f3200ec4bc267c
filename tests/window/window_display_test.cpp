// SPDX-License-Identifier: MIT
// The window display on a private X server: what it shows, the keys and mouse actions
// it hands out, and how closing the window reaches the program.
#include "platform/window/window_display.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/browser.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "support/test_session.h"
#include "window_fixture.h"

namespace zv::test {
namespace {

using namespace std::chrono_literals;

class WindowDisplayTest : public ::testing::Test {
   protected:
    void Open(XServer* server) {
        server_ = server;
        std::string error;
        window = WindowDisplay::Start({kUnifontPath, "Zorvane window test"}, &error);
        ASSERT_TRUE(window) << error;
        t.machine.display = window.get();
        xWindow = FindWindow(server->connection(), "Zorvane window test", 10s);
        ASSERT_NE(xWindow, 0u);
    }
    // A poll as PollKey makes it, through the machine's pacer.
    std::string Poll(int waitMs) { return t.machine.pacer.Poll(*window, t.machine, waitMs); }
    void TearDown() override {
        if (window) window->Shutdown();
    }

    // The window's picture once it shows `expected` (the present has reached the X
    // server), else the last one grabbed; the deadline only keeps a fault from hanging.
    Grab Shown(const RgbFrame& expected) {
        t.machine.pacer.PresentNow(*window, t.machine);
        Grab shown;
        const auto end = std::chrono::steady_clock::now() + 15s;
        do {
            if (auto g = GrabWindow(server_->connection(), xWindow)) {
                shown = std::move(*g);
                if (WindowShows(shown, expected)) break;
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < end);
        return shown;
    }

    // Keys from idle polls, each allowed to wait without limit as the program's are,
    // until `count` have come.
    std::vector<std::string> Keys(std::size_t count) {
        std::vector<std::string> keys;
        const auto end = std::chrono::steady_clock::now() + 15s;
        while (keys.size() < count && std::chrono::steady_clock::now() < end) {
            std::string k = Poll(kWaitForInput);
            if (!k.empty()) keys.push_back(k);
        }
        return keys;
    }

    void Focus() {
        ASSERT_TRUE(XdoTool(*server_, {"windowfocus", "--sync", std::to_string(xWindow)}));
        Poll(20);
    }

    TestSession t;
    std::unique_ptr<WindowDisplay> window;
    unsigned long xWindow = 0;

   private:
    XServer* server_ = nullptr;
};

TEST_F(WindowDisplayTest, BrowserMatchesTheModelCellByCell) {
    ZV_NEED_X_SERVER(server);
    for (const char* name : {"ALPHA.BMP", "BETA.BMP", "GAMMA.BMP"}) t.WriteFile(name, "");
    Open(server);
    StartBrowser(t.s);
    std::string error;
    const auto font = LoadHexFont(kUnifontPath, &error);
    ASSERT_TRUE(font) << error;
    RgbFrame frame;
    RenderScreen(t.machine.text, t.machine.vga, *font, frame);
    const Grab shown = Shown(frame);
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(shown.height, 480);
    const PictureArea area = FitPicture(shown.width, shown.height);
    // The window point showing pixel (x, y) of cell (row, column) of the 640 x 400 screen.
    auto point = [&](int row, int column, int x, int y) {
        const int px = (column - 1) * 8 + x, py = (row - 1) * 16 + y;
        return shown.at(area.x + (2 * px + 1) * area.width / 1280, area.y + (2 * py + 1) * area.height / 800);
    };
    int wrong = 0;
    for (int row = 1; row <= kTextRows; ++row) {
        for (int column = 1; column <= kTextColumns; ++column) {
            const Cell& cell = CellAt(t.machine.text, row, column);
            const bool inked = (font->glyphs[cell.ch][8] & (0x80 >> 4)) != 0;
            const Rgb8 want = StandardColour(inked ? cell.fg : cell.bg);
            if (point(row, column, 4, 8) != PackRgb(want) && wrong++ < 5)
                ADD_FAILURE() << "cell " << row << ", " << column << " shows " << std::hex
                              << point(row, column, 4, 8);
        }
    }
    // The frame: the corner at 1,1 and the double line beside it, in their ink.
    const Cell& corner = CellAt(t.machine.text, 1, 1);
    ASSERT_EQ(corner.ch, 201);
    EXPECT_EQ(point(1, 1, 7, 6), PackRgb(StandardColour(corner.fg))) << "the corner's upper stroke";
    EXPECT_EQ(point(1, 2, 0, 8), PackRgb(StandardColour(CellAt(t.machine.text, 1, 2).fg)))
        << "the lower line";
    EXPECT_TRUE(WindowShows(shown, frame));
}

TEST_F(WindowDisplayTest, GraphicsModesShowTheFramebufferThroughThePalette) {
    ZV_NEED_X_SERVER(server);
    Open(server);
    for (int mode : {13, 12}) {
        Machine& m = t.machine;
        SetScreenMode(m, mode);
        for (int i = 0; i < 256; ++i)
            m.vga.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i % 64),
                                                          static_cast<std::uint8_t>(63 - i % 64),
                                                          static_cast<std::uint8_t>((i * 5) % 64)};
        const int colours = mode == 13 ? 256 : 16;
        for (int y = 0; y < m.vga.height; ++y)
            for (int x = 0; x < m.vga.width; ++x)
                m.vga.pixels[static_cast<std::size_t>(y * m.vga.width + x)] =
                    static_cast<std::uint8_t>((x / 3 + y * 7 + (x ^ y)) % colours);
        MarkChanged(m);
        RgbFrame frame;
        RenderGraphics(m.vga, frame);
        const Grab shown = Shown(frame);
        ASSERT_EQ(frame.width, m.vga.width);
        // The renderer's colours are the palette's: one pixel checked against it here.
        const Rgb6 c = m.vga.palette[m.vga.pixels[5]];
        EXPECT_EQ(PixelAt(frame, 5, 0), (Rgb8{Expand6To8(c.r), Expand6To8(c.g), Expand6To8(c.b)}));
        EXPECT_TRUE(WindowShows(shown, frame)) << "mode " << mode;
    }
}

TEST_F(WindowDisplayTest, TheWindowAsksToStayLargeEnoughForWholeGlyphsAndBlendsBelowIt) {
    ZV_NEED_X_SERVER(server);
    Open(server);
    // What a window manager keeps to.
    EXPECT_EQ(MinimumSize(server->connection(), xWindow), (std::pair{640, 480}));
    // Xvfb has no window manager: the window can be made smaller all the same, and the
    // text is then blended down (colours between ink and paper), not cut into.
    for (const char* name : {"ALPHA.BMP", "BETA.BMP"}) t.WriteFile(name, "");
    StartBrowser(t.s);
    ASSERT_TRUE(XdoTool(*server, {"windowsize", "--sync", std::to_string(xWindow), "500", "400"}));
    bool blended = false;
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (!blended && std::chrono::steady_clock::now() < end) {
        MarkChanged(t.machine);
        t.machine.pacer.PresentNow(*window, t.machine);
        const auto grab = GrabWindow(server->connection(), xWindow);
        ASSERT_TRUE(grab);
        if (grab->width != 500) continue;
        for (std::uint32_t pixel : grab->pixels) {
            bool vga = false;
            for (int c = 0; c < 16; ++c) vga = vga || pixel == PackRgb(StandardColour(c));
            blended = blended || !vga;
        }
    }
    EXPECT_TRUE(blended);
}

TEST_F(WindowDisplayTest, KeysAndMouseFromTheWindowSystem) {
    ZV_NEED_X_SERVER(server);
    Open(server);
    StartBrowser(t.s);
    t.machine.pacer.PresentNow(*window, t.machine);
    Focus();
    ASSERT_TRUE(XdoTool(*server, {"key", "F3", "Down", "Return", "Escape", "y", "shift+t", "plus", "alt+3"}));
    ASSERT_TRUE(XdoTool(*server, {"key", "--delay", "0", "Escape", "5"}));
    EXPECT_EQ(Keys(9), (std::vector<std::string>{key::F3, key::Down, key::Enter, key::Esc, "y", "T", "+",
                                                 key::F3, key::F5}));

    // 640 x 480: a cell is 8 x 19.2 window pixels.
    const std::string id = std::to_string(xWindow);
    ASSERT_TRUE(XdoTool(*server, {"mousemove", "--window", id, "44", "30", "click", "1"}));
    ASSERT_TRUE(XdoTool(*server, {"mousemove", "--window", id, "636", "476", "click", "--repeat", "2",
                                  "--delay", "40", "1"}));
    ASSERT_TRUE(XdoTool(*server, {"click", "3", "click", "4", "click", "5"}));
    EXPECT_EQ(Keys(5), (std::vector<std::string>{MouseKey(kMouseClick, 2, 6), MouseKey(kMouseClick, 25, 80),
                                                 MouseKey(kMouseDoubleClick, 25, 80), key::PgUp, key::PgDn}));
}

TEST_F(WindowDisplayTest, ClosingHandsOutEscThenYOnlyToPollsThatMayWait) {
    ZV_NEED_X_SERVER(server);
    Open(server);
    EXPECT_FALSE(window->CloseRequested());
    AskToClose(server->connection(), xWindow);
    // A drawing loop's polls: the close is seen, no key comes.
    // The deadline only keeps a fault from hanging the test; the close comes in
    // milliseconds.
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < end && !window->CloseRequested()) {
        EXPECT_EQ(Poll(0), "");
        MarkChanged(t.machine);
    }
    ASSERT_TRUE(window->CloseRequested());
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Poll(0), "");
    EXPECT_EQ(Poll(20), key::Esc);
    EXPECT_EQ(Poll(20), "Y");
    EXPECT_EQ(Poll(20), "");
}

// The bell through SDL's file-writing audio driver, which stands in for a sound card,
// after the screen is presented.
TEST_F(WindowDisplayTest, TheBellIsAShortTone) {
    ZV_NEED_X_SERVER(server);
    TempFolder out;
    const auto sound = out.path() / "bell.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", sound.c_str(), 1);
    Open(server);
    window->Beep();
    // The picture the bell announces goes first: the sound device, slow to open,
    // waits for the next poll to have presented the screen.
    EXPECT_FALSE(std::filesystem::exists(sound));
    for (const auto end = std::chrono::steady_clock::now() + 600ms; std::chrono::steady_clock::now() < end;)
        Poll(20);
    window->Shutdown();
    unsetenv("SDL_AUDIODRIVER");
    const auto bytes = ReadFileBytes(out.path(), "bell.raw");
    std::size_t loud = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const int sample = static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (std::abs(sample) > 1000) ++loud;
    }
    // Mono 22050 samples a second: about 0.15 s of tone.
    EXPECT_GT(loud, 22050u / 10) << bytes.size() << " bytes";
    EXPECT_LT(loud, 22050u / 4);
}

TEST(WindowDisplayStart, WithoutTheFontNoWindowOpensAndTheReasonIsGiven) {
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(WindowDisplay::Start({folder.path() / "unifont.hex"}, &error));
    EXPECT_NE(error.find("unifont.hex"), std::string::npos) << error;
}

// SDL opens an invisible window of its own when no display server answers; such a
// window would leave the user before a terminal that no longer reads keys.
TEST(WindowDisplayStart, WithoutADisplayServerNoWindowOpensAndTheReasonIsGiven) {
    for (const char* server : {static_cast<const char*>(nullptr), ":237"}) {
        if (server)
            setenv("DISPLAY", server, 1);
        else
            unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::string error;
        EXPECT_FALSE(WindowDisplay::Start({kUnifontPath, "Zorvane window test"}, &error))
            << (server ? server : "none");
        EXPECT_NE(error.find("cannot open a window"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace zv::test
