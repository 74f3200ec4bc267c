// SPDX-License-Identifier: MIT
// Telling the terminal's answers from keys.
#include "platform/terminal/terminal_replies.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

// Checks how a stream of terminal input is split into answers to the program's questions and keys
// typed meanwhile. TakeReplies returns the keys, records answers in TerminalAnswers and leaves an
// unfinished sequence in the buffer, where the next bytes are appended before it is called again.
// The remaining tests cover the questions themselves and the reduction of input to plain
// characters.
TEST(TakeReplies, TakesOutAnswersAndLeavesKeysInOrder) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string keys, held;
        bool attributes, sixel, kitty;
        int cellWidth, cellHeight, registers;
    };
    // The cell size answer gives height before width: 6;20;10 is 10 wide and 20 high. In the
    // attributes answer the first number is the class, so only a 4 after it means sixel. A lone
    // Esc at the end is held since it may begin an answer, while Esc followed by q cannot and
    // passes.
    const Case kCases[] = {
        {"xterm as a VT340", "\x1b[6;20;10t\x1b[?1;0;1024S\x1b[?63;1;2;4;6;9;15;22c", "", "", true, true,
         false, 10, 20, 1024},
        {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", "", "", true, false, true, 0, 0, -1},
        {"kitty refusing", "\x1b_Gi=31;ENOTSUPPORTED:x\x1b\\\x1b[?62;c", "", "", true, false, false, 0, 0,
         -1},
        {"tmux: no sixel; 4 as the class is no attribute", "\x1b[?4;2c", "", "", true, false, false, 0, 0,
         -1},
        {"keys around an answer", "a\x1b[A\x1b[?1;2cb\x1b", "a\x1b[Ab", "\x1b", true, false, false, 0, 0, -1},
        {"an answer cut off is held", "x\x1b[?6", "x", "\x1b[?6", false, false, false, 0, 0, -1},
        {"function keys and Esc-letter pass", "\x1b[15~\x1bOP\x1bq", "\x1b[15~\x1bOP\x1bq", "", false, false,
         false, 0, 0, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // TakeReplies changes its argument, so each case works on a copy.
        std::string bytes = c.bytes;
        TerminalAnswers a;
        EXPECT_EQ(TakeReplies(bytes, a), c.keys);
        EXPECT_EQ(bytes, c.held);
        EXPECT_EQ(a.attributes, c.attributes);
        EXPECT_EQ(a.sixel, c.sixel);
        EXPECT_EQ(a.kitty, c.kitty);
        EXPECT_EQ(a.cellWidth, c.cellWidth);
        EXPECT_EQ(a.cellHeight, c.cellHeight);
        EXPECT_EQ(a.colourRegisters.value_or(-1), c.registers);
    }
}

TEST(TakeReplies, ReadsTheTextAreaAndTheLargestSixelPicture) {
    // VTE answers the text area (CSI 14 t) and not the cell size; xterm answers its
    // sixel limits; a terminal without sixel says so (Ps 3) with no values.
    std::string bytes = "\x1b[4;480;800t\x1b[?2;0;1000;817S\x1b[?1;3;0S\x1b[?62;c";
    TerminalAnswers a;
    EXPECT_EQ(TakeReplies(bytes, a), "");
    EXPECT_EQ(a.textHeight, 480);
    EXPECT_EQ(a.textWidth, 800);
    EXPECT_EQ(a.cellWidth, 0);
    EXPECT_EQ(a.sixelMaxWidth, 1000);
    EXPECT_EQ(a.sixelMaxHeight, 817);
    EXPECT_FALSE(a.colourRegisters.has_value());
    EXPECT_TRUE(a.attributes);
}

TEST(TerminalQuestions, LeaveOutTheKittyQueryWhereAMultiplexerWouldMisreadIt) {
    EXPECT_NE(TerminalQuestions(true).find("\x1b_G"), std::string::npos);
    EXPECT_EQ(TerminalQuestions(false).find("\x1b_"), std::string::npos);
    // Answers come in the order of the questions, so with the attributes question last, its answer
    // shows that nothing more is due for the others.
    EXPECT_TRUE(TerminalQuestions(false).ends_with("\x1b[c"));
}

TEST(TakeReplies, CompletesAHeldAnswerWithTheNextBytes) {
    std::string bytes = "\x1b[?6";
    TerminalAnswers a;
    EXPECT_EQ(TakeReplies(bytes, a), "");
    // The joined bytes read ESC [ ? 62;4 c and then q: class 62 with attribute 4, followed by a
    // typed key.
    bytes += "2;4cq";
    EXPECT_EQ(TakeReplies(bytes, a), "q");
    EXPECT_TRUE(a.sixel);
    EXPECT_EQ(bytes, "");
}

TEST(TypedCharacters, KeepsCharactersAndDropsSequences) {
    // The bytes C3 A9 are one UTF-8 character and come out as U+00E9; the arrow, F1 and F5
    // sequences vanish whole.
    EXPECT_EQ(TypedCharacters("ab\x1b[Ac\x1bOPd\xc3\xa9\x1b[15~\r"), U"abcd\u00e9\r");
    EXPECT_EQ(TypedCharacters("\xc3"), U"");  // cut off
}

}  // namespace
}  // namespace zv
