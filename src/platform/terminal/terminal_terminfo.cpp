// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_terminfo.h"

#include <curses.h>
#include <term.h>

namespace zv {

namespace {

bool HasRgb() {
    // RGB is a boolean in most descriptions, a number or a string in a few.
    if (tigetflag("RGB") > 0) return true;
    // tigetnum gives a negative number for an absent or non-numeric capability, so only a positive
    // one counts.
    if (tigetnum("RGB") > 0) return true;
    char* s = tigetstr("RGB");
    return s != nullptr && s != reinterpret_cast<char*>(-1);
}

// tigetstr returns null for an absent capability and -1 cast to a pointer for a name that is no
// string capability.
bool Present(const char* s) { return s != nullptr && s != reinterpret_cast<char*>(-1); }

}  // namespace

TerminfoEntry ProbeTerminfo(const std::string& name, int fd) {
    TerminfoEntry entry;
    // setupterm puts its own description into cur_term, so the current one is kept to be put back.
    TERMINAL* saved = cur_term;
    int err = 0;
    if (setupterm(name.c_str(), fd, &err) != OK) {
        set_curterm(saved);
        return entry;
    }
    entry.found = true;
    entry.colours = tigetnum("colors");
    // 0x1000000 is 2^24: an entry with RGB but 256 colours is not direct.
    entry.direct = HasRgb() && entry.colours >= 0x1000000;
    // A hardcopy terminal (hc) prints on paper and cannot go back to a cell.
    entry.addressable = Present(tigetstr("cup")) && tigetflag("hc") <= 0;
    del_curterm(cur_term);
    set_curterm(saved);
    return entry;
}

void WithTerminfo(const std::string& name, int fd, const std::function<void()>& use) {
    TERMINAL* saved = cur_term;
    int err = 0;
    if (setupterm(name.c_str(), fd, &err) != OK) {
        set_curterm(saved);
        return;
    }
    // Strings from Capability are copies, so what the callback keeps outlives del_curterm below.
    use();
    del_curterm(cur_term);
    set_curterm(saved);
}

std::string Capability(const char* name) {
    char* s = tigetstr(name);
    return Present(s) ? std::string(s) : std::string();
}

std::string Capability(const char* name, int p1, int p2) {
    char* s = tigetstr(name);
    if (!Present(s)) return {};
    char* filled = tiparm(s, p1, p2);
    // Copied at once, because the next tiparm call may reuse its buffer.
    return filled ? std::string(filled) : std::string();
}

int DirectPaletteLimit() {
    char* setab = tigetstr("setab");
    if (!Present(setab)) return 8;
    auto rgb = [&](int v) {
        char* filled = tiparm(setab, v);
        std::string out = filled ? filled : "";
        return out.find("48;2") != std::string::npos || out.find("48:2") != std::string::npos;
    };
    // Each limit is tried as a colour number: if 8 still gives a palette sequence and 16 gives
    // 48;2 or 48:2, the answer is 16.
    for (int limit : {8, 16, 88, 256})
        if (rgb(limit)) return limit;
    return 8;
}

bool ScreenHasDirectColour() { return HasRgb() && tigetnum("colors") >= 0x1000000; }

bool TerminalHasTitles() { return tigetflag("XT") > 0 || Present(tigetstr("tsl")); }

}  // namespace zv
