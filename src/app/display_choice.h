// SPDX-License-Identifier: MIT
#pragma once
// Which display the program starts: the terminal it runs in, or a window of its own.
#include <string_view>

namespace zv {

enum class DisplayKind { Terminal, Window };

struct StartingPoint {
    bool windowProgram = false;     // started as zorvane-window
    bool hasTerminal = false;       // standard input and output are a terminal
    bool hasDisplayServer = false;  // DISPLAY or WAYLAND_DISPLAY is set
};

// --window and --terminal choose; without either, zorvane-window opens a window, and
// zorvane uses its terminal, or a window when it has no terminal but a display server.
// A window that cannot open (no font, no display) gives way to the terminal.
DisplayKind ChooseDisplay(std::string_view option, const StartingPoint& at);

}  // namespace zv
