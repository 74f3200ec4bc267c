// SPDX-License-Identifier: MIT
#pragma once
// The zorvane program in a real terminal: started on a pseudo-terminal in a folder of
// its own, keys sent as a terminal sends them, the screen read back through libvterm.
#include <gtest/gtest.h>
#include <termios.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pty_terminal.h"
#include "support/test_session.h"

namespace zv::test {

inline constexpr int kBlue = 1, kRed = 4, kWhite = 7, kYellow = 14, kBrightWhite = 15;
inline constexpr const char* kShellText = "shell$ before zorvane";

struct Options {
    int rows = 25, columns = 80;
    std::string type = "xterm-256color";
    std::string colourTerm;
    std::string locale = "C.UTF-8";
    bool jobControl = false;
    std::optional<uid_t> user;
    std::vector<std::string> arguments;  // after the program's name
    std::vector<std::string> env;        // more of the environment, NAME=value
};

inline Options Sized(int rows, int columns) {
    Options o;
    o.rows = rows;
    o.columns = columns;
    return o;
}

// Whether mouse reports (modes 1000, 1002, 1003) are on after these bytes, read from
// every private mode set and reset among them (libvterm 0.1.4 reads only the first
// mode of "CSI ? 1006 ; 1000 h").
inline bool AsksForMouseReports(std::string_view bytes) {
    bool on = false;
    for (std::size_t at = bytes.find("\x1b[?"); at != std::string_view::npos;
         at = bytes.find("\x1b[?", at + 1)) {
        std::size_t end = at + 3;
        while (end < bytes.size() &&
               (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';'))
            ++end;
        if (end == bytes.size() || (bytes[end] != 'h' && bytes[end] != 'l')) continue;
        std::string_view modes = bytes.substr(at + 3, end - at - 3);
        for (std::size_t start = 0; start <= modes.size();) {
            const std::size_t stop = std::min(modes.find(';', start), modes.size());
            const std::string_view mode = modes.substr(start, stop - start);
            if (mode == "1000" || mode == "1002" || mode == "1003") on = bytes[end] == 'h';
            start = stop + 1;
        }
    }
    return on;
}

class Zorvane : public ::testing::Test {
   protected:
    void AddFiles(int count, const char* pattern = "F%03d.BMP") {
        for (int i = 1; i <= count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, pattern, i);
            WriteFileText(folder.path(), name, "");
        }
    }

    void Start(Options o) {
        term = std::make_unique<PtyTerminal>(o.rows, o.columns);
        // What the shell left on the screen; it must be there again at the end.
        term->Show(std::string(kShellText) + "\r\n");
        modesBefore = term->Modes();
        PtyTerminal::Launch launch;
        launch.argv = {ZV_BINARY};
        launch.argv.insert(launch.argv.end(), o.arguments.begin(), o.arguments.end());
        launch.folder = folder.path().string();
        launch.env = {"TERM=" + o.type, "LANG=" + o.locale, "PATH=/usr/bin:/bin"};
        if (!o.colourTerm.empty()) launch.env.push_back("COLORTERM=" + o.colourTerm);
        launch.env.insert(launch.env.end(), o.env.begin(), o.env.end());
        launch.jobControl = o.jobControl;
        launch.user = o.user;
        term->Spawn(launch);
    }
    void StartBrowser(Options o = {}) {
        Start(o);
        // The status line shows the title, or says that the list is empty.
        ASSERT_TRUE(term->WaitUntil([&] {
            return term->Contains("Zorvane") || term->Contains("files here");
        })) << term->Screen();
        ASSERT_TRUE(term->WaitForText("Page 1 of")) << term->Screen();
    }

    // The terminal as the shell had it: main screen with the shell's text, cursor
    // shown, no mouse reports, cursor keys in normal mode, line editing and echo back.
    // The cursor by the bytes sent: libvterm shows it by itself on leaving the
    // alternate screen, where other terminals keep it hidden.
    void ExpectRestored() {
        EXPECT_FALSE(term->altScreen());
        const std::string& sent = term->output();
        const std::size_t hidden = sent.rfind("\x1b[?25l");
        if (hidden != std::string::npos) {
            EXPECT_NE(sent.find("\x1b[?25h", hidden), std::string::npos) << "the cursor left hidden";
        }
        EXPECT_FALSE(AsksForMouseReports(sent));
        EXPECT_TRUE(term->Contains(kShellText)) << term->Screen();
        EXPECT_EQ(term->WouldSend(VTERM_KEY_UP), "\x1b[A");
        termios now = term->Modes();
        EXPECT_EQ(now.c_lflag & (ICANON | ECHO | ISIG), modesBefore.c_lflag & (ICANON | ECHO | ISIG));
        EXPECT_EQ(now.c_iflag & ICRNL, modesBefore.c_iflag & ICRNL);
    }

    // Esc, the quit prompt on the status line (row `statusRow` of the terminal), then Y:
    // the program ends with status 0 and gives the terminal back.
    void QuitWithEscThenY(int statusRow = 25) {
        term->Key(VTERM_KEY_ESCAPE);
        ASSERT_TRUE(term->WaitUntil([&] { return term->Text(statusRow, 2, 10) == "Quit Y/N :"; }))
            << term->Screen();
        term->Char('y');
        EXPECT_EQ(term->WaitExit(), 0);
        ExpectRestored();
    }

    // F3, then BSV: the snapshot list, with the snapshot `name` in it.
    void ListSnapshots(const std::string& name) {
        term->Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(3)));
        ASSERT_TRUE(term->WaitForText("BSV - BSave")) << term->Screen();
        term->Key(VTERM_KEY_DOWN);
        term->Key(VTERM_KEY_DOWN);
        term->Key(VTERM_KEY_ENTER);
        ASSERT_TRUE(term->WaitForText(name)) << term->Screen();
    }
    bool StatusShows(const std::string& text) {
        return term->WaitUntil([&] { return term->Text(25, 2, static_cast<int>(text.size())) == text; });
    }

    // The colour a cell shows, whichever way the terminal was told it (24-bit
    // black comes one step of red away from 0, see DirectValue).
    static bool Shows(const CellLook& look, int vgaFg, int vgaBg) {
        auto same = [](Rgb shown, int vga) {
            return shown == VgaColour(vga) || (vga == 0 && shown == Rgb{1, 0, 0});
        };
        return same(look.fg, vgaFg) && same(look.bg, vgaBg);
    }

    TempFolder folder;
    std::unique_ptr<PtyTerminal> term;
    termios modesBefore{};
};

}  // namespace zv::test
