// SPDX-License-Identifier: MIT
#pragma once
// Giving the terminal back on every way out, signals included.
//
// A signal handler may do almost nothing safely, so everything it needs is prepared
// in advance: the bytes that leave screen mode (reset attributes, show the cursor,
// leave keypad mode, leave the alternate screen), the bytes that enter it again, and
// the terminal modes of the shell and of the screen. The handlers only write those
// bytes and set those modes:
//  - INT, TERM, HUP, QUIT: restore, then leave with status 128 + the signal number;
//    a program that is not in the terminal's foreground (stopped, or in the
//    background) leaves without touching the terminal, which is the shell's then;
//  - TSTP: restore, stop; when continued, set the screen modes, enter screen mode
//    again and ask for a redraw (TakeContinued) — unless an ending signal came
//    meanwhile while held back, which ends the program once the hold is over;
//  - CONT alone (after a stop the program could not catch): ask for a redraw.
// The window-size signal is left to the terminal library, which turns it into a key.
#include <termios.h>

#include <string>

namespace zv {

struct TerminalRestore {
    int fd = -1;            // the terminal
    termios shellModes{};   // the modes the program found
    termios screenModes{};  // the modes the screen runs in
    std::string leave;      // bytes that leave screen mode
    std::string enter;      // bytes that enter it again after a stop
};

// Installs the handlers. Call before the terminal library starts, so that it does not
// install its own for these signals. Until PrepareTerminalRestore, a handler leaves
// without touching the terminal.
void InstallTerminalSignals();
// Hands the handlers what they write and set; may be called again (after a resize).
void PrepareTerminalRestore(const TerminalRestore& r);
// Puts the default handlers back and forgets the prepared data.
void RemoveTerminalSignals();
// True once after each continue since the previous call: the screen needs a redraw.
bool TakeContinued();

}  // namespace zv
