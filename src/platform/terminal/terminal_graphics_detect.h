// SPDX-License-Identifier: MIT
#pragma once
// Which way the terminal can show the graphics screen, found once at start-up.
//
// First chafa's terminal database, which knows terminals by their environment
// (TERM, and variables such as TERM_PROGRAM). Where it names no image protocol, the
// terminal is asked (terminal_replies.h) and given a short time to answer; a
// terminal that does not answer in time gets symbols, and its late answer is taken
// out of the key stream by the display (TerminalOptions::lateAnswersFor). Pixels also need the size
// of a cell in pixels, from the window size the terminal reports or from its answer;
// without it the terminal gets symbols too.
#include <chrono>
#include <string>
#include <vector>

#include "platform/terminal/terminal_replies.h"

namespace zv {

enum class GraphicsProtocol { Symbols, Sixel, Kitty };

struct GraphicsSupport {
    GraphicsProtocol protocol = GraphicsProtocol::Symbols;
    int cellWidth = 0;  // pixels per cell, 0 when unknown
    int cellHeight = 0;
    int colourRegisters = 256;  // sixel
    int sixelMaxWidth = 0;      // the largest sixel picture the terminal shows, 0: no limit told
    int sixelMaxHeight = 0;
    bool linuxConsole = false;  // its font has only the code-page-437 blocks
    bool asked = false;         // the questions were sent
    bool answered = false;      // ... and the device attributes came back in time
};

// What the environment alone says: the database's answer (Sixel or Kitty), or
// nullopt when it names neither.
std::optional<GraphicsProtocol> ProtocolFromEnvironment(const std::vector<std::string>& environment);

// The most colours chafa's database finds for the environment: 1 << 24 for 24-bit
// colour, else 256, 16 or 8.
int ColoursFromEnvironment(const std::vector<std::string>& environment);

// Whether the environment names a terminal multiplexer (tmux, GNU screen), which
// would take an image protocol's probe for text of its own (tmux makes the kitty
// query its pane title).
bool InsideMultiplexer(const std::vector<std::string>& environment);

// The whole detection on a terminal that neither echoes nor waits for a line: reads
// replies from inFd for at most `wait`. Keys typed meanwhile are returned in *typed,
// in order; the answers themselves (the colour depth among them) in *answers.
GraphicsSupport DetectGraphics(const std::vector<std::string>& environment, int inFd, int outFd,
                               std::chrono::milliseconds wait, std::string* typed, TerminalAnswers* answers);

// The environment of this process with TERM and COLORTERM as the display uses them.
std::vector<std::string> DisplayEnvironment(const std::string& term, const std::string& colourTerm);

}  // namespace zv
