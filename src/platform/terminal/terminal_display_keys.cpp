// SPDX-License-Identifier: MIT
// The terminal display's input: keys as the terminal library decodes them, Esc (or
// Alt) with a digit as an F-key, the mouse, and late answers to the start-up
// questions taken out before they could be read as keys.
#include <curses.h>
#include <poll.h>

#include <cerrno>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_restore.h"

namespace zv {

namespace {

using namespace std::chrono_literals;

constexpr int kLibraryTries = 3;
constexpr auto kDoubleClick = 400ms;  // two presses on one cell within this are a double click
constexpr mmask_t kMouseEvents = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED;
// The rest of a late answer is waited for this long after its Esc.
constexpr int kRestOfReplyMs = 30;

}  // namespace

void TerminalDisplay::StartMouse() {
    // Presses only: a click acts when the button goes down, as on the home platform's
    // mouse drivers, and the library composes nothing (no waiting for a release).
    mouseinterval(0);
    TakeLibraryOutput();
    mouse_ = mousemask(kMouseEvents, nullptr) != 0 && has_mouse();
    // What the library sent to ask for the reports is sent again after a stop; the
    // ways terminals are asked for them are all turned off on the way out (harmless
    // where unused).
    mouseOn_ = mouse_ ? LibraryOutput() : "";
    raw_->Queue(mouseOn_);
    mouseOff_ = mouse_ ? "\x1b[?1006l\x1b[?1002l\x1b[?1000l" : "";
}

// In a UTF-8 locale the library decodes characters; in another (the C locale) the
// terminal's bytes are taken one by one, as Latin-1: there a byte with the eighth bit
// set is no character the library would decode, and would be lost (xterm sends
// Alt+digit so).
int TerminalDisplay::GetEvent(wint_t* ch) {
    if (unicode_) return wget_wch(stdscr, ch);
    const int got = wgetch(stdscr);
    if (got == ERR) return ERR;
    *ch = static_cast<wint_t>(got);
    return got >= KEY_MIN ? KEY_CODE_YES : OK;
}

std::string TerminalDisplay::AfterEscape() {
    // The terminal library gives a sequence it does not know as Esc and then its
    // characters one by one, which is how a reply arrives.
    std::string bytes = "\x1b";
    std::vector<std::string> keys = {std::string(1, '\x1b')};
    wtimeout(stdscr, kRestOfReplyMs);
    timeoutMs_ = kRestOfReplyMs;
    for (;;) {
        std::string rest = bytes;
        const std::string passed = TakeReplies(rest, lateAnswers_);
        if (passed.empty() && rest.empty()) {
            // An answer came: nothing of it is a key. The device attributes come last.
            if (lateAnswers_.attributes) draining_ = false;
            return "";
        }
        if (!passed.empty()) break;  // not an answer
        wint_t ch = 0;
        const int got = GetEvent(&ch);
        if (got == ERR) break;
        std::string key = got == KEY_CODE_YES ? KeyFromCode(static_cast<int>(ch))
                                              : KeyFromCharacter(static_cast<char32_t>(ch));
        keys.push_back(key);
        if (got == KEY_CODE_YES) break;
        AppendUtf8(bytes, static_cast<char32_t>(ch));
    }
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (!keys[i].empty()) keys_.push_back(keys[i]);
    return keys[0];
}

int TerminalDisplay::ReadEvent(int waitMs, wint_t* ch) {
    if (!libraryMayHoldInput_) {
        // The library is asked only when the terminal has sent something or a signal
        // came (a resize is handed out by the library as a key).
        pollfd p{inFd_, POLLIN, 0};
        timespec limit{waitMs / 1000, (waitMs % 1000) * 1'000'000L};
        const bool forever = waitMs < 0 || waitMs == kWaitForInput;
        const int ready = ppoll(&p, 1, forever ? nullptr : &limit, masked_ ? &waitMask_ : nullptr);
        if (ready == 0) return ERR;
        if (ready < 0 && errno != EINTR) return ERR;
        if (ready < 0 && TakeContinued()) AfterContinue();
        if (ready < 0) FollowWindowSize();
    }
    if (timeoutMs_ != 0) {
        wtimeout(stdscr, 0);
        timeoutMs_ = 0;
    }
    // The library may give nothing for an event it drops (a button let go, which no
    // one asked for) while the next event waits in its own queue: it is asked again
    // before the input is taken as empty.
    const int tries = libraryMayHoldInput_ ? kLibraryTries : 1;
    int got = ERR;
    for (int i = 0; i < tries && got == ERR; ++i) got = GetEvent(ch);
    libraryMayHoldInput_ = got != ERR;
    return got;
}

std::string TerminalDisplay::ReadKey(int waitMs) {
    std::string key;
    if (!keys_.empty()) {
        key = std::move(keys_.front());
        keys_.pop_front();
    } else {
        if (draining_ && Clock::now() >= drainEnd_) draining_ = false;
        wint_t ch = 0;
        const int got = ReadEvent(waitMs, &ch);
        // Nothing, or a continue that came during the wait: the screen is drawn again
        // at the next poll (NeedsPresent).
        if (got == ERR) return "";
        key = KeyFromEvent(got, ch);
    }
    // Keys typed while the request to enlarge the window stands would act unseen;
    // only the way out is let through: Esc, then Y at the quit prompt.
    if (shown_ == Shown::Request && key != key::Esc && key != "Y" && key != "y") return "";
    return key;
}

std::string TerminalDisplay::KeyFromEvent(int got, wint_t ch) {
    if (got == KEY_CODE_YES && ch == KEY_RESIZE) {
        FollowWindowSize();
        repaint_ = true;  // drawn again at the size it has now, at the next poll
        return "";
    }
    if (got == KEY_CODE_YES && ch == KEY_MOUSE) return MouseEvents();
    if (got == KEY_CODE_YES) return KeyFromCode(static_cast<int>(ch));
    if (ch == 0x1b && draining_) {
        std::string key = AfterEscape();
        // An Esc and a digit that were no answer: the F-key they stand for.
        if (key == key::Esc && !keys_.empty() && keys_.front().size() == 1) {
            std::string f = key::FunctionKeyOfDigit(static_cast<unsigned char>(keys_.front()[0]));
            if (!f.empty()) {
                keys_.pop_front();
                return f;
            }
        }
        return key;
    }
    if (ch == 0x1b) return AfterPlainEscape();
    // Alt+digit as xterm sends it by default: the digit with its eighth bit set, as
    // the byte itself or (in UTF-8) the character of that number.
    if (ch >= 0x80 && ch < 0x100)
        if (std::string f = key::FunctionKeyOfDigit(static_cast<int>(ch - 0x80)); !f.empty()) return f;
    return KeyFromCharacter(static_cast<char32_t>(ch));
}

// An Esc that the library gave alone: either nothing followed within its Esc delay,
// or what followed starts no key it knows, and waits in the library. A digit there
// makes the pair an F-key (Esc typed quickly before it, or Alt with it).
std::string TerminalDisplay::AfterPlainEscape() {
    if (!libraryMayHoldInput_) return key::Esc;
    if (timeoutMs_ != 0) {
        wtimeout(stdscr, 0);
        timeoutMs_ = 0;
    }
    wint_t next = 0;
    const int got = GetEvent(&next);
    if (got == ERR) {
        libraryMayHoldInput_ = false;
        return key::Esc;
    }
    if (got == OK) {
        std::string f = key::FunctionKeyOfDigit(static_cast<int>(next));
        if (!f.empty()) return f;
    }
    std::string following = KeyFromEvent(got, next);
    if (!following.empty()) keys_.push_back(std::move(following));
    return key::Esc;
}

std::string TerminalDisplay::MouseEvents() {
    // One mouse key from the library can stand for several reports; each call of
    // getmouse takes the newest that is left.
    std::vector<MEVENT> events;
    MEVENT event{};
    while (events.size() < 16 && getmouse(&event) == OK) events.push_back(event);
    std::string first;
    for (auto e = events.rbegin(); e != events.rend(); ++e) {
        std::string key = MouseKeyOf(e->bstate, e->y, e->x);
        if (key.empty()) continue;
        if (first.empty()) {
            first = std::move(key);
        } else {
            keys_.push_back(std::move(key));
        }
    }
    return first;
}

std::string TerminalDisplay::MouseKeyOf(unsigned long buttons, int y, int x) {
    if (buttons & BUTTON4_PRESSED) return key::PgUp;
    if (buttons & BUTTON5_PRESSED) return key::PgDn;
    if (!(buttons & BUTTON1_PRESSED)) return "";  // a button let go, or one we do not use
    // Outside the text screen (a picture, the border around the screen) a click is
    // still a key, for the cell 0, 0.
    int row = 0, column = 0;
    if (shown_ == Shown::Text && layout_) {
        if (std::optional<TextPosition> at = ScreenCellAt(*layout_, y, x)) {
            row = at->row;
            column = at->column;
        }
    }
    const Clock::time_point now = Clock::now();
    const bool twice = now - lastClick_ <= kDoubleClick && row == lastClickRow_ && column == lastClickColumn_;
    // A third press starts over: a double click, then a click.
    lastClick_ = twice ? Clock::time_point{} : now;
    lastClickRow_ = row;
    lastClickColumn_ = column;
    return MouseKey(twice ? kMouseDoubleClick : kMouseClick, row, column);
}

}  // namespace zv
