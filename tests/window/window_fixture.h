// SPDX-License-Identifier: MIT
#pragma once
// What the window tests share: one private X server per test program, started on first
// use (the tests that need it skip, saying why, where it cannot start), and the check
// that a window shows a picture exactly as the renderer made it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/window/frame_render.h"
#include "platform/window/window_fit.h"
#include "x_server.h"

namespace zv::test {

// The server, or null where none can be started (why: in *whyNot).
inline XServer* SharedXServer(std::string* whyNot) {
    static std::unique_ptr<XServer> server;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto s = std::make_unique<XServer>();
        if (s->Start()) {
            setenv("DISPLAY", s->name().c_str(), 1);
            server = std::move(s);
        } else {
            failure = s->whyNot();
        }
    }
    if (!server && whyNot) *whyNot = failure;
    return server.get();
}

#define ZV_NEED_X_SERVER(server)              \
    std::string whyNoX;                       \
    XServer* server = SharedXServer(&whyNoX); \
    if (server == nullptr) GTEST_SKIP() << "no X server for the window: " << whyNoX

// Every pixel of `frame`, looked up in the window at the centre of the place the 4:3
// fit gives it: a nearest-neighbour stretch shows each picture pixel there.
inline ::testing::AssertionResult WindowShows(const Grab& window, const RgbFrame& frame) {
    const PictureArea area = FitPicture(window.width, window.height);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < frame.height; ++y) {
        const int wy = area.y + static_cast<int>((2LL * y + 1) * area.height / (2LL * frame.height));
        for (int x = 0; x < frame.width; ++x) {
            const int wx = area.x + static_cast<int>((2LL * x + 1) * area.width / (2LL * frame.width));
            const std::uint32_t want = frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
            const std::uint32_t got = window.at(wx, wy);
            if (got != want && wrong++ < 5) {
                char text[96];
                std::snprintf(text, sizeof text, "\n  picture (%d, %d) at window (%d, %d): %06X, not %06X", x,
                              y, wx, wy, got, want);
                first += text;
            }
        }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << wrong << " of " << frame.width * frame.height << " pixels differ:" << first;
}

}  // namespace zv::test
