// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_restore.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/terminal/terminal_output.h"
#include "platform/unfinished_files.h"

namespace zv {

namespace {

// The handlers can reach nothing but static storage. This is the one place in the
// program with state outside the session, and it only mirrors what the display
// prepared.
constexpr std::size_t kMaxBytes = 512;
struct Prepared {
    int fd = -1;
    termios shellModes{};
    termios screenModes{};
    char leave[kMaxBytes]{};
    std::size_t leaveLength = 0;
    char enter[kMaxBytes]{};
    std::size_t enterLength = 0;
};
Prepared prepared;
volatile sig_atomic_t ready = 0;
volatile sig_atomic_t continued = 0;

// Whether the terminal is ours now: the program is in its foreground process group.
// A stopped or background program has given the terminal to the shell, which has
// put it back as it wants it; writing to it then would only scribble on the shell's
// screen (or stop the program again for terminal output).
bool OwnTerminal() { return tcgetpgrp(prepared.fd) == getpgrp(); }

void Leave() {
    if (!ready || !OwnTerminal()) return;
    WriteAll(prepared.fd, std::string_view(prepared.leave, prepared.leaveLength));
    tcsetattr(prepared.fd, TCSANOW, &prepared.shellModes);
}

// Whether a signal that ends the program came while the code this handler interrupted
// held it back (a file being put in place): a shell's kill of a stopped job, which
// sends it and then continues the job. The program ends as soon as that hold is over,
// and must not stop again in the meantime for the terminal it no longer owns.
bool EndingWhileHeld() {
    sigset_t pending;
    if (sigpending(&pending) != 0) return false;
    for (int sig : kEndingSignals)
        if (sigismember(&pending, sig) == 1) return !OwnTerminal();
    return false;
}

void OnEndingSignal(int sig) {
    RemoveUnfinishedFiles();  // no half-written temporary file outlives the program
    Leave();
    // Ended by the signal itself, so that a parent sees what it sent, as from the
    // commands for scripts: the default action, let through once this handler's own
    // hold on it is lifted.
    signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    sigprocmask(SIG_UNBLOCK, &one, nullptr);
    raise(sig);
    _exit(128 + sig);  // only if the signal could not end it
}

void OnContinue(int) { continued = 1; }

void SetHandler(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, nullptr);
}

void OnStop(int) {
    int savedErrno = errno;
    Leave();
    // Stop for real: the default action, with the signal let through.
    SetHandler(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);
    // Continued.
    sigprocmask(SIG_BLOCK, &set, nullptr);
    SetHandler(SIGTSTP, OnStop);
    if (ready && !EndingWhileHeld()) {
        // Continued in the background, setting the modes stops the program again
        // (for terminal output, as every full-screen program is stopped) until the
        // shell gives it the terminal back; only then is the screen entered.
        tcsetattr(prepared.fd, TCSANOW, &prepared.screenModes);
        if (OwnTerminal()) WriteAll(prepared.fd, std::string_view(prepared.enter, prepared.enterLength));
    }
    continued = 1;
    errno = savedErrno;
}

// Blocks the handled signals while the prepared data changes.
class SignalsBlocked {
   public:
    SignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : kEndingSignals) sigaddset(&set, sig);
        sigaddset(&set, SIGTSTP);
        sigaddset(&set, SIGCONT);
        sigprocmask(SIG_BLOCK, &set, &old_);
    }
    ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

   private:
    sigset_t old_;
};

}  // namespace

void InstallTerminalSignals() {
    for (int sig : kEndingSignals) SetHandler(sig, OnEndingSignal);
    SetHandler(SIGTSTP, OnStop);
    SetHandler(SIGCONT, OnContinue);
}

void PrepareTerminalRestore(const TerminalRestore& r) {
    SignalsBlocked blocked;
    prepared.fd = r.fd;
    prepared.shellModes = r.shellModes;
    prepared.screenModes = r.screenModes;
    prepared.leaveLength = std::min(r.leave.size(), kMaxBytes);
    std::memcpy(prepared.leave, r.leave.data(), prepared.leaveLength);
    prepared.enterLength = std::min(r.enter.size(), kMaxBytes);
    std::memcpy(prepared.enter, r.enter.data(), prepared.enterLength);
    ready = 1;
}

void RemoveTerminalSignals() {
    SignalsBlocked blocked;
    for (int sig : kEndingSignals) SetHandler(sig, SIG_DFL);
    SetHandler(SIGTSTP, SIG_DFL);
    SetHandler(SIGCONT, SIG_DFL);
    ready = 0;
}

bool TakeContinued() {
    if (!continued) return false;
    continued = 0;
    return true;
}

}  // namespace zv
