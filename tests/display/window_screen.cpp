// SPDX-License-Identifier: MIT
// The window display on the tests' private X server, keys typed with xdotool.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "contract_screen.h"
#include "platform/machine.h"
#include "platform/window/window_display.h"
#include "window_fixture.h"

namespace zv::test {
namespace {

using namespace std::chrono_literals;

// Runs a window display on the X server the tests share, types on it with xdotool and judges it by
// its pixels. Start has to succeed first, since Type and Shows use the server, the window id and
// the font it stores. Shows renders the model with that font itself and compares the result with
// pictures grabbed from the window.
class WindowScreen : public ContractScreen {
   public:
    Display* Start(std::string* skip) override {
        std::string whyNot;
        server_ = SharedXServer(&whyNot);
        if (server_ == nullptr) {
            *skip = "no X server for the window: " + whyNot;
            return nullptr;
        }
        std::string error;
        font_ = LoadHexFont(kUnifontPath, &error);
        display_ = WindowDisplay::Start({kUnifontPath, "Zorvane contract test"}, &error);
        EXPECT_TRUE(display_ && font_) << error;
        if (!display_ || !font_) return nullptr;
        // The window is looked up by its title, so this text must equal the one given to
        // WindowDisplay::Start.
        window_ = FindWindow(server_->connection(), "Zorvane contract test", 10s);
        EXPECT_NE(window_, 0u);
        EXPECT_TRUE(XdoTool(*server_, {"windowfocus", "--sync", std::to_string(window_)}));
        return display_.get();
    }
    void Type(const std::vector<std::string>& keys) override {
        std::vector<std::string> args = {"key", "--window", std::to_string(window_)};
        // One xdotool call carries all the keys, in order: {"a", "b"} becomes key --window ID a b.
        args.insert(args.end(), keys.begin(), keys.end());
        EXPECT_TRUE(XdoTool(*server_, args));
    }
    bool Shows(const Machine& m) override {
        RgbFrame frame;
        RenderScreen(m.text, m.vga, *font_, frame);
        const auto end = std::chrono::steady_clock::now() + 15s;
        do {
            // A grab can come back empty or show an older picture; either way it is tried again
            // until the 15 seconds are over.
            if (auto g = GrabWindow(server_->connection(), window_); g && WindowShows(*g, frame)) return true;
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

   private:
    XServer* server_ = nullptr;
    std::unique_ptr<WindowDisplay> display_;
    unsigned long window_ = 0;
    std::optional<Font8x16> font_;
};

}  // namespace

std::unique_ptr<ContractScreen> WindowContractScreen() { return std::make_unique<WindowScreen>(); }

}  // namespace zv::test
