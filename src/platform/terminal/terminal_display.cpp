// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_display.h"

#include <curses.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/machine.h"
#include "platform/terminal/terminal_graphics.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_restore.h"
#include "platform/terminal/terminal_terminfo.h"
#include "platform/terminal/terminal_type.h"
#include "platform/text_screen.h"

namespace zv {

namespace {

constexpr int kEscDelayMs = 25;

}  // namespace

void TerminalDisplay::ScreenCloser::operator()(screen* s) const { delscreen(s); }

std::unique_ptr<TerminalDisplay> TerminalDisplay::Start(const TerminalOptions& options, std::string* error) {
    std::unique_ptr<TerminalDisplay> display(new TerminalDisplay());  // private constructor
    if (!display->Begin(options, error)) return nullptr;
    return display;
}

bool TerminalDisplay::Begin(const TerminalOptions& options, std::string* error) {
    const bool unicode = UseLocale(options.unicode);
    std::string why;
    std::string term;
    TerminfoEntry own;
    if (!CheckTerminal(options, &term, &own, &why) || !OpenTerminal(options, &why)) {
        if (error) *error = std::move(why);
        return false;
    }
    type_ = term;
    const std::string colourTerm = FromEnvironment(options.colourTerm, "COLORTERM");
    const std::vector<std::string> environment = DisplayEnvironment(term, colourTerm);
    if (options.handleSignals) HandleSignals();
    const TerminalAnswers answers = AskTheTerminal(options, environment);
    type_ = ChooseType(term, own, {colourTerm, ColoursFromEnvironment(environment), answers.directColour},
                       options.outFd);
    if (signals_ && type_ != term) PrepareRestoreFromDescription();
    if (!StartLibrary(&why)) {
        if (error) *error = std::move(why);
        return false;
    }
    MakeGlyphs(unicode);
    unicode_ = unicode;
    title_.allowed = TitlesAllowed(term, std::getenv("TMUX") != nullptr, std::getenv("STY") != nullptr,
                                   TerminalHasTitles());
    title_.utf8 = unicode;
    // The modes are set; from here on the library only writes.
    CaptureLibraryOutput();
    StartMouse();
    raw_->Queue(title_.Save());
    raw_->Finish();
    if (signals_) TakeResizesOnlyWhileWaiting();
    AskForTheScreenSize();
    if (signals_) PrepareRestore(LINES);
    return true;
}

bool TerminalDisplay::CheckTerminal(const TerminalOptions& options, std::string* term, TerminfoEntry* own,
                                    std::string* why) {
    if (!isatty(options.inFd) || !isatty(options.outFd)) {
        *why = "needs a terminal: its input and output are not one";
        return false;
    }
    *term = FromEnvironment(options.term, "TERM");
    if (term->empty()) {
        *why = "needs a terminal: TERM is not set";
        return false;
    }
    *own = ProbeTerminfo(*term, options.outFd);
    if (!own->found) {
        *why = "unknown terminal type \"" + *term + "\"";
        return false;
    }
    if (!own->addressable) {
        *why = "the terminal type \"" + *term +
               "\" cannot move the cursor; run zorvane in a full-screen terminal";
        return false;
    }
    return true;
}

bool TerminalDisplay::OpenTerminal(const TerminalOptions& options, std::string* why) {
    tcgetattr(options.outFd, &shellModes_);
    screenModes_ = shellModes_;
    int inFd = dup(options.inFd), outFd = dup(options.outFd);
    in_.reset(fdopen(inFd, "r"));
    out_.reset(fdopen(outFd, "w"));
    inFd_ = in_ ? inFd : -1;
    outFd_ = out_ ? outFd : -1;
    // The terminal itself, for every write past the library and for the signal
    // handlers: it stays the terminal when the library's output goes to memory.
    if (in_ && out_) ttyFd_ = dup(outFd);
    if (!in_ || !out_ || ttyFd_ < 0) {
        *why = std::string("cannot open the terminal: ") + std::strerror(errno);
        return false;
    }
    raw_ = std::make_unique<RawOutput>(ttyFd_);
    return true;
}

// Ours first, so that the terminal library leaves these signals to us. The library
// changes the terminal's modes as it starts, so the restore bytes are made from the
// terminal description before it does: a signal from here on gives the terminal back.
void TerminalDisplay::HandleSignals() {
    InstallTerminalSignals();
    signals_ = true;
    PrepareRestoreFromDescription();
}

void TerminalDisplay::PrepareRestoreFromDescription() {
    winsize size{};
    const int rows = ioctl(ttyFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 ? size.ws_row : kTextRows;
    WithTerminfo(type_, ttyFd_, [&] { PrepareRestore(rows); });
}

bool TerminalDisplay::StartLibrary(std::string* why) {
    screen_.reset(newterm(type_.c_str(), out_.get(), in_.get()));
    if (!screen_) {
        *why = "unknown terminal type \"" + type_ + "\"";
        return false;
    }
    set_term(screen_.get());
    active_ = true;
    // cbreak rather than raw: Ctrl-C and Ctrl-Z keep their meaning (end the program,
    // suspend it), and the handlers give the terminal back on the way.
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    leaveok(stdscr, TRUE);
    typeahead(-1);  // a present is never cut short by keys waiting
    curs_set(0);
    set_escdelay(kEscDelayMs);
    DefineExtraKeys();
    colours_ = ProbeColours();
    if (signals_) tcgetattr(outFd_, &screenModes_);
    return true;
}

// Resize and continue are taken only while waiting for input, so that a wait never
// misses one that came just before it.
void TerminalDisplay::TakeResizesOnlyWhileWaiting() {
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGWINCH);
    sigaddset(&block, SIGCONT);
    sigprocmask(SIG_BLOCK, &block, &waitMask_);
    sigdelset(&waitMask_, SIGWINCH);
    sigdelset(&waitMask_, SIGCONT);
    masked_ = true;
}

// A window smaller than the screen is asked once to become large enough (many
// terminals do as asked); whatever size it then has is taken as it comes.
// The size it had is asked back at the end.
void TerminalDisplay::AskForTheScreenSize() {
    if (LINES >= kTextRows && COLS >= kTextColumns) return;
    auto sizeRequest = [](int rows, int columns) {
        return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
    };
    WriteAll(ttyFd_, sizeRequest(std::max(LINES, kTextRows), std::max(COLS, kTextColumns)));
    sizeBack_ = sizeRequest(LINES, COLS);
}

// The start-up questions (terminal_replies.h), asked before the terminal library
// starts, so that their answer on colour can choose its description. The terminal
// neither echoes the answers nor holds them back for a line meanwhile; the library
// then sets the modes it needs, and the shell's come back at the end.
TerminalAnswers TerminalDisplay::AskTheTerminal(const TerminalOptions& options,
                                                const std::vector<std::string>& environment) {
    TerminalAnswers answers;
    if (options.graphics) {
        graphics_.support = *options.graphics;
        return answers;
    }
    termios asking = shellModes_;
    asking.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    asking.c_cc[VMIN] = 1;
    asking.c_cc[VTIME] = 0;
    tcsetattr(ttyFd_, TCSANOW, &asking);
    // A terminal that takes a question for text (urxvt prints the kitty query) writes
    // it on the alternate screen, which is left again at once, the shell's screen and
    // cursor untouched; the library enters it anew.
    std::string enter, leave;
    WithTerminfo(type_, ttyFd_, [&] {
        enter = Capability("smcup");
        leave = Capability("rmcup");
    });
    WriteAll(ttyFd_, enter);
    std::string typed;
    graphics_.support = DetectGraphics(environment, inFd_, ttyFd_, options.answerWait, &typed, &answers);
    WriteAll(ttyFd_, leave);
    for (char32_t c : TypedCharacters(typed)) {
        std::string key = KeyFromCharacter(c);
        if (!key.empty()) keys_.push_back(std::move(key));
    }
    if (graphics_.support.asked && !graphics_.support.answered) {
        draining_ = true;
        drainEnd_ = Clock::now() + options.lateAnswersFor;
    }
    return answers;
}

// The window's size as the terminal has it; the library, writing into memory, cannot
// ask for it.
void TerminalDisplay::FollowWindowSize() {
    winsize size{};
    if (ioctl(ttyFd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
    if (size.ws_row != LINES || size.ws_col != COLS) {
        resize_term(size.ws_row, size.ws_col);
        repaint_ = true;
    }
}

// What the signal handlers write and set. The restore bytes end with the cursor on
// the last row, as the library's own ending leaves it, so they change with the size.
void TerminalDisplay::PrepareRestore(int rows) {
    TerminalRestore r;
    r.fd = ttyFd_;
    r.shellModes = shellModes_;
    r.screenModes = screenModes_;
    // CAN first: it ends any escape sequence a signal may have cut in half.
    // ST after it ends an image protocol string (APC) the same way.
    // The cursor is shown again after the screen is left as well: a terminal that
    // keeps the cursor's visibility with the saved cursor restores it on leaving, and
    // a signal can come before the screen was entered and its cursor saved.
    r.leave = std::string("\x18\x1b\\") + GraphicsRestore(graphics_) + mouseOff_ + Capability("sgr0") +
              Capability("op") + Capability("cnorm") + Capability("rmkx") + Capability("cup", rows - 1, 0) +
              ClearOnLeaving() + Capability("rmcup") + Capability("cnorm") + sizeBack_ + title_.Restore();
    r.enter = Capability("smcup") + Capability("smkx") + Capability("civis") + mouseOn_ + title_.Save();
    PrepareTerminalRestore(r);
}

// The screen is cleared before it is left: where there is no alternate screen (the
// Linux console, GNU screen as it comes) the browser would stay on the shell's screen,
// and elsewhere it clears only the screen that is left. Once the screen was entered.
std::string TerminalDisplay::ClearOnLeaving() const { return active_ ? Capability("clear") : ""; }

void TerminalDisplay::Shutdown() {
    if (active_) {
        if (shown_ == Shown::Graphics) LeaveGraphics();
        raw_->Queue(title_.Restore());
        ReleaseLibraryOutput();
        raw_->Queue(mouseOff_ + Capability("sgr0") + Capability("op") + ClearOnLeaving());
        raw_->Finish();
        endwin();
        active_ = false;
        // The shell's modes, which the library did not see (the start-up questions
        // had the terminal neither echo nor wait for lines), and the window's size.
        tcsetattr(ttyFd_, TCSADRAIN, &shellModes_);
        WriteAll(ttyFd_, sizeBack_);
    }
    screen_.reset();
    in_.reset();
    out_.reset();
    raw_.reset();
    if (signals_) {
        RemoveTerminalSignals();
        signals_ = false;
    }
    if (ttyFd_ >= 0) {  // after the handlers that write to it are gone
        close(ttyFd_);
        ttyFd_ = -1;
    }
    if (masked_) {
        sigset_t unblock;
        sigemptyset(&unblock);
        sigaddset(&unblock, SIGWINCH);
        sigaddset(&unblock, SIGCONT);
        sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
        masked_ = false;
    }
}

void TerminalDisplay::Beep() {
    if (!active_) return;
    if (raw_->Idle()) {
        beep();
        TakeLibraryOutput();
        raw_->Push();
    } else {
        // After the image, not inside it.
        raw_->Queue("\a");
        raw_->Push();
    }
}

void TerminalDisplay::Flush() {
    if (active_ && !raw_->Idle()) raw_->Finish();
}

// After a stop (the handler has entered the screen mode again, mouse reports
// included): the screen is drawn again whole, at the size the window has now.
void TerminalDisplay::AfterContinue() {
    repaint_ = true;
    title_.shown.clear();  // the stop gave the user's title back
    FollowWindowSize();
}

std::string TerminalDisplay::PollInput(int waitMs) {
    if (!active_) return "";
    if (TakeContinued()) AfterContinue();
    // The rest of an image, as much as the terminal takes now.
    if (!raw_->Idle()) raw_->Push();
    return ReadKey(waitMs);
}

}  // namespace zv
