// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_title.h"

namespace zv {

// Decides whether a terminal takes titles and builds the bytes that set one, handing them out only
// when the title has changed.
bool TitlesAllowed(std::string_view term, bool inTmux, bool inScreen, bool describedWithTitles) {
    // Tested first, so a description with titles cannot override tmux or screen.
    if (inTmux || inScreen || term.starts_with("tmux") || term.starts_with("screen")) return false;
    return describedWithTitles || term.starts_with("xterm") || term.starts_with("rxvt") ||
           term.starts_with("vte") || term.starts_with("gnome") || term.starts_with("konsole") ||
           term.starts_with("alacritty") || term.starts_with("foot") || term.starts_with("kitty") ||
           term.starts_with("st-") || term == "st";
}

std::string TitleSequence(std::string_view title, bool utf8) {
    static constexpr std::string_view kEmDash = "\xE2\x80\x94";
    std::string text;
    for (std::size_t i = 0; i < title.size(); ++i) {
        const auto c = static_cast<unsigned char>(title[i]);
        // A BEL or ESC inside the title would end the sequence early.
        if (c < 0x20 || c == 0x7f) continue;
        if (c < 0x80 || utf8) {
            text += static_cast<char>(c);
            continue;
        }
        if (title.substr(i).starts_with(kEmDash)) {
            text += '-';
            // With the loop's own step this passes all three bytes of the dash.
            i += kEmDash.size() - 1;
            continue;
        }
        // One "?" for each character: its continuation bytes are left out.
        if ((c & 0xC0) != 0x80) text += '?';
    }
    return "\x1b]2;" + text + "\x07";
}

std::string TerminalTitle::Update(const std::string& title) {
    if (!allowed || title.empty() || title == shown) return "";
    // The caller must write the result: the same title next time gives nothing.
    shown = title;
    return TitleSequence(title, utf8);
}

}  // namespace zv
