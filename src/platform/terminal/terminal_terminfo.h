// SPDX-License-Identifier: MIT
#pragma once
// Questions to the terminal description (terminfo), kept apart because the library's
// header defines macros with common names (lines, columns, ...).
#include <functional>
#include <string>

namespace zv {

struct TerminfoEntry {
    bool found = false;
    bool direct = false;       // 24-bit colour: the RGB capability and 2^24 colours
    bool addressable = false;  // it can move the cursor to any cell
    int colours = 0;
};

// Looks a description up without starting a screen.
TerminfoEntry ProbeTerminfo(const std::string& name, int fd);

// Runs `use` with `name`'s description as the current one (for Capability), before
// any screen is started; nothing when the description is not found.
void WithTerminfo(const std::string& name, int fd, const std::function<void()>& use);

// A string capability of the current description; "" when it has none.
std::string Capability(const char* name);
// The same with parameters filled in (cursor_address and friends).
std::string Capability(const char* name, int p1, int p2);

// For a direct-colour description: the values below which its colour-setting string
// sends palette colours instead of RGB (8 for most, 16 or 256 for a few).
int DirectPaletteLimit();

// Whether the started screen's description has 24-bit colour.
bool ScreenHasDirectColour();

// Whether the started screen's description has a title to set: the xterm family's
// XT flag, or a status line (tsl).
bool TerminalHasTitles();

}  // namespace zv
