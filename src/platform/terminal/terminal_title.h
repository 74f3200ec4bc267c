// SPDX-License-Identifier: MIT
#pragma once
// The terminal's title: the machine's title (the folder and the type listed) while
// Zorvane runs, the user's own again afterwards. Terminals of the xterm family keep a
// stack of titles: the one they had is saved at the start (CSI 22;0 t) and given back
// at the end (CSI 23;0 t), and on suspend. Inside tmux or GNU screen nothing is sent:
// their pane and window titles stay as the user set them.
#include <string>
#include <string_view>

namespace zv {

// Whether the title may be set: not inside tmux (TMUX set, or a TERM of its own) or
// GNU screen (STY set, or TERM "screen..."), and only on a terminal that has titles:
// its description says so (the XT flag, or a status line, tsl), or TERM names the
// xterm family.
bool TitlesAllowed(std::string_view term, bool inTmux, bool inScreen, bool describedWithTitles);

// OSC 2 with the title: control characters left out, and where the terminal is not
// UTF-8, the em dash as "-" and other characters beyond ASCII as "?".
std::string TitleSequence(std::string_view title, bool utf8);

inline constexpr std::string_view kSaveTitle = "\x1b[22;0t";
inline constexpr std::string_view kRestoreTitle = "\x1b[23;0t";

// What the display keeps of the title between presents.
struct TerminalTitle {
    bool allowed = false;
    bool utf8 = true;
    std::string shown;  // "" until the first is sent
    // The bytes that bring the terminal's title to `title` ("" when it shows it, or
    // titles are not allowed).
    std::string Update(const std::string& title);
    std::string Save() const { return allowed ? std::string(kSaveTitle) : ""; }
    std::string Restore() const { return allowed ? std::string(kRestoreTitle) : ""; }
};

}  // namespace zv
