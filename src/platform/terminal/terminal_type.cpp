// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_type.h"

#include <curses.h>
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace zv {

namespace {

// The direct-colour description used when the terminal announces 24-bit colour and
// its own description has none. Its colour strings use the semicolon form
// (38;2;r;g;b), which every 24-bit terminal reads.
constexpr const char* kDirectSubstitute = "vte-direct";
constexpr const char* k256Substitute = "xterm-256color";
constexpr int kDirectColours = 1 << 24;

}  // namespace

std::string FromEnvironment(const std::optional<std::string>& given, const char* name) {
    if (given) return *given;
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool UseLocale(std::optional<bool> unicode) {
    std::setlocale(LC_ALL, "");
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (unicode.value_or(utf8) && !utf8) std::setlocale(LC_CTYPE, "C.UTF-8");
    return unicode.value_or(utf8);
}

// The richest colour the terminal shows, as chafa's database knows terminals from
// their environment (xterm-256color and st have 24-bit colour even where nothing
// announces it, as in every remote session), from COLORTERM, and from the terminal's
// own answer (Debian's xterm and urxvt show 24-bit colour under TERM=xterm). The
// terminal's own description is used where it has that much; else a description
// that has it, so that the text screen keeps its exact VGA colours and pictures get
// every colour.
std::string ChooseType(const std::string& term, const TerminfoEntry& own, const ColourWitnesses& witnesses,
                       int fd) {
    if (own.direct || own.colours < 8 || term == "linux") return term;
    const bool direct = witnesses.answeredDirect || AnnouncesTrueColour(witnesses.colourTerm) ||
                        witnesses.environmentColours >= kDirectColours;
    if (direct && ProbeTerminfo(kDirectSubstitute, fd).found) return kDirectSubstitute;
    // A terminal described with 8 colours that has 256 (screen, xterm): its own
    // 256-colour description, which keeps its keys, else xterm's for an xterm.
    if (witnesses.environmentColours >= 256 && own.colours < 256) {
        const std::string twin = term + "-256color";
        if (ProbeTerminfo(twin, fd).found) return twin;
        if (term.starts_with("xterm") && ProbeTerminfo(k256Substitute, fd).found) return k256Substitute;
    }
    return term;
}

TerminalColours ProbeColours() {
    TerminalColours t;
    if (!has_colors()) {
        t.depth = ColourDepth::None;
        return t;
    }
    start_color();
    t.colours = COLORS;
    if (ScreenHasDirectColour()) {
        t.depth = ColourDepth::Direct;
        t.paletteBelow = DirectPaletteLimit();
    } else if (COLORS >= 16) {
        t.depth = ColourDepth::Sixteen;
    } else if (COLORS >= 8) {
        t.depth = ColourDepth::Eight;
    } else {
        t.depth = ColourDepth::None;
    }
    return t;
}

}  // namespace zv
