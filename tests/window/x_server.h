// SPDX-License-Identifier: MIT
#pragma once
// A private X server for the window tests: Xvfb on a display number it picks itself
// (so test programs running side by side never meet), and what the tests do with
// it: find a window, grab its picture, type with xdotool, ask a window to close as a
// window manager's close button does.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _XDisplay Display;

namespace zv::test {

class XServer {
   public:
    // Starts Xvfb with one screen of the given size; false (with the reason in
    // whyNot()) where it cannot be started.
    bool Start(int width = 1024, int height = 768);
    ~XServer();

    const std::string& name() const { return name_; }  // ":N"
    const std::string& whyNot() const { return whyNot_; }
    ::Display* connection() const { return x_; }

   private:
    pid_t pid_ = -1;
    std::string name_, whyNot_;
    ::Display* x_ = nullptr;
};

struct Grab {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// The top-level window whose name starts with `title` (the program names the folder
// after it), once it is shown, or 0 after `wait`.
unsigned long FindWindow(::Display* x, const std::string& title, std::chrono::milliseconds wait);
// The window's picture as the X server holds it.
std::optional<Grab> GrabWindow(::Display* x, unsigned long window);
// The smallest size the window asks a window manager to keep it at, if it asks.
std::optional<std::pair<int, int>> MinimumSize(::Display* x, unsigned long window);
// The close of a window manager: the WM_DELETE_WINDOW message.
void AskToClose(::Display* x, unsigned long window);
// Runs xdotool with these arguments on the server; true when it succeeded.
bool XdoTool(const XServer& server, const std::vector<std::string>& args);

}  // namespace zv::test
