// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_title.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(TerminalTitle, NeverInsideTmuxOrScreenElseWhereTheTerminalHasTitles) {
    struct Case {
        const char* term;
        bool tmux, screen, described, allowed;
    };
    // Without a multiplexer flag, the term name decides first: "tmux-256color" and
    // "screen.xterm-256color" are refused although described is true. For a name like "weird",
    // described alone is enough.
    const Case kCases[] = {
        {"xterm-256color", false, false, false, true},
        {"xterm-256color", true, false, true, false},
        {"xterm-256color", false, true, true, false},
        {"tmux-256color", false, false, true, false},
        {"screen.xterm-256color", false, false, true, false},
        {"linux", false, false, false, false},
        {"vt100", false, false, false, false},
        {"foot", false, false, false, true},
        {"weird", false, false, true, true},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(TitlesAllowed(c.term, c.tmux, c.screen, c.described), c.allowed) << c.term;
}

TEST(TerminalTitle, SequenceKeepsControlsOutAndSuitsTheCharacterSet) {
    // The title mixes an em dash and an e-acute in UTF-8 with a BEL and an ESC. BEL also ends the
    // sequence, so one left inside would cut the title short and spill the rest onto the screen.
    const std::string title = "Zorvane \xE2\x80\x94 /home/b\xC3\xA9n\a\x1b (BMP)";
    EXPECT_EQ(TitleSequence(title, true), "\x1b]2;Zorvane \xE2\x80\x94 /home/b\xC3\xA9n (BMP)\x07");
    // One "?" stands for the whole two-byte character, not for each byte.
    EXPECT_EQ(TitleSequence(title, false), "\x1b]2;Zorvane - /home/b?n (BMP)\x07");
}

TEST(TerminalTitle, SentOnceForEachNewTitleAndOnlyWhereAllowed) {
    TerminalTitle t;
    EXPECT_EQ(t.Update("A"), "");
    EXPECT_EQ(t.Save(), "");
    EXPECT_EQ(t.Restore(), "");
    t.allowed = true;
    // The same "A" was refused above, and a refused title must not count as sent.
    EXPECT_EQ(t.Update("A"), "\x1b]2;A\x07");
    EXPECT_EQ(t.Update("A"), "");
    EXPECT_EQ(t.Update(""), "") << "no title leaves the terminal's";
    EXPECT_EQ(t.Save(), "\x1b[22;0t");
    EXPECT_EQ(t.Restore(), "\x1b[23;0t");
}

}  // namespace
}  // namespace zv
