#include "platform/terminal/terminal_display.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/terminal/terminal_glyphs.h"
#include "platform/terminal/terminal_graphics.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_restore.h"
#include "platform/terminal/terminal_terminfo.h"
#include "platform/text_screen.h"

namespace zv {

namespace {

using namespace std::chrono_literals;

constexpr auto kFrame = 16ms;      // about 60 presents a second
constexpr auto kInputEvery = 1ms;  // while the model changes
constexpr int kEscDelayMs = 25;
constexpr int kLibraryTries = 3;
constexpr auto kDoubleClick = 400ms;  // two presses on one cell within this are a double click
constexpr mmask_t kMouseEvents = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED;
// A late answer to the start-up questions is looked for this long after them; the
// rest of one is waited for this long after its Esc.
constexpr auto kDrainFor = 3s;
constexpr int kRestOfReplyMs = 30;

// The direct-colour description used when the terminal announces 24-bit colour and
// its own description has none. Its colour strings use the semicolon form
// (38;2;r;g;b), which every 24-bit terminal reads.
constexpr const char* kDirectSubstitute = "vte-direct";
constexpr const char* k256Substitute = "xterm-256color";
constexpr int kDirectColours = 1 << 24;

std::string FromEnvironment(const std::optional<std::string>& given, const char* name) {
    if (given) return *given;
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The user's locale, which says what the terminal's character set is. Told that the
// terminal shows Unicode whatever the locale says, the characters are UTF-8.
bool UseLocale(std::optional<bool> unicode) {
    std::setlocale(LC_ALL, "");
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (unicode.value_or(utf8) && !utf8) std::setlocale(LC_CTYPE, "C.UTF-8");
    return unicode.value_or(utf8);
}

// The richest colour the terminal shows, as chafa's database knows terminals from
// their environment (xterm-256color and st have 24-bit colour even where nothing
// announces it, as in every remote session), and from COLORTERM. The terminal's own
// description is used where it has that much; else a description that has it, so
// that the text screen keeps its exact VGA colours and pictures get every colour.
std::string ChooseType(const std::string& term, const TerminfoEntry& own, const std::string& colourTerm,
                       int environmentColours, int fd) {
    if (own.direct || own.colours < 8 || term == "linux") return term;
    const bool direct = AnnouncesTrueColour(colourTerm) || environmentColours >= kDirectColours;
    if (direct && ProbeTerminfo(kDirectSubstitute, fd).found) return kDirectSubstitute;
    // An xterm described with 8 colours has 256 (its own 256-colour description
    // keeps its keys).
    if (environmentColours >= 256 && own.colours < 256 && term.starts_with("xterm") &&
        ProbeTerminfo(k256Substitute, fd).found)
        return k256Substitute;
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

// Joins phrases into lines of at most `width` characters, breaking between phrases
// where it can and between words where it must.
std::vector<std::string> Wrap(const std::vector<std::string>& phrases, int width) {
    std::vector<std::string> words, lines;
    std::string line;
    auto add = [&](const std::string& piece) {
        if (!line.empty() && static_cast<int>(line.size() + 1 + piece.size()) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + piece;
    };
    for (const std::string& phrase : phrases) {
        if (static_cast<int>(phrase.size()) <= width) {
            add(phrase);
            continue;
        }
        std::size_t start = 0;
        while (start <= phrase.size()) {
            std::size_t end = std::min(phrase.find(' ', start), phrase.size());
            add(phrase.substr(start, end - start));
            start = end + 1;
        }
    }
    if (!line.empty()) lines.push_back(line);
    for (std::string& l : lines)
        if (static_cast<int>(l.size()) > width) l.resize(static_cast<std::size_t>(std::max(width, 0)));
    return lines;
}

int PairFor(int fg, int bg) {
    int pair = alloc_pair(fg, bg);
    return pair < 0 ? 0 : pair;
}

// The F-key that Esc and a digit stand for, or "".
std::string FunctionKeyOfDigit(wint_t ch) {
    static const std::string* const kKeys[] = {&key::F1, &key::F2, &key::F3, &key::F4,
                                               &key::F5, &key::F6, &key::F7, &key::F8};
    if (ch < L'1' || ch > L'8') return "";
    return *kKeys[ch - L'1'];
}

}  // namespace

struct TerminalDisplay::Glyphs {
    std::array<cchar_t, 256> cells{};
};

void TerminalDisplay::ScreenCloser::operator()(screen* s) const { delscreen(s); }

std::unique_ptr<TerminalDisplay> TerminalDisplay::Start(const TerminalOptions& options, std::string* error) {
    std::unique_ptr<TerminalDisplay> display(new TerminalDisplay());  // private constructor
    if (!display->Begin(options, error)) return nullptr;
    return display;
}

bool TerminalDisplay::Begin(const TerminalOptions& options, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!isatty(options.inFd) || !isatty(options.outFd))
        return fail("needs a terminal: its input and output are not one");

    const bool unicode = UseLocale(options.unicode);
    std::string term = FromEnvironment(options.term, "TERM");
    if (term.empty()) return fail("needs a terminal: TERM is not set");
    const TerminfoEntry own = ProbeTerminfo(term, options.outFd);
    if (!own.found) return fail("unknown terminal type \"" + term + "\"");
    if (!own.addressable)
        return fail("the terminal type \"" + term +
                    "\" cannot move the cursor; run zorvane in a full-screen terminal");
    const std::vector<std::string> environment =
        DisplayEnvironment(term, FromEnvironment(options.colourTerm, "COLORTERM"));
    type_ = ChooseType(term, own, FromEnvironment(options.colourTerm, "COLORTERM"),
                       ColoursFromEnvironment(environment), options.outFd);

    tcgetattr(options.outFd, &shellModes_);
    screenModes_ = shellModes_;

    int inFd = dup(options.inFd), outFd = dup(options.outFd);
    in_.reset(fdopen(inFd, "r"));
    out_.reset(fdopen(outFd, "w"));
    if (!in_ || !out_) return fail(std::string("cannot open the terminal: ") + std::strerror(errno));
    inFd_ = inFd;
    outFd_ = outFd;
    // The terminal itself, for every write past the library and for the signal
    // handlers: it stays the terminal when the library's output goes to memory.
    ttyFd_ = dup(outFd);
    if (ttyFd_ < 0) return fail(std::string("cannot open the terminal: ") + std::strerror(errno));

    // Ours first, so that the terminal library leaves these signals to us. The
    // library changes the terminal's modes as it starts, so the restore bytes are
    // made from the terminal description before it does: a signal from here on gives
    // the terminal back.
    raw_ = std::make_unique<RawOutput>(ttyFd_);
    if (options.handleSignals) {
        InstallTerminalSignals();
        signals_ = true;
        winsize size{};
        const int rows = ioctl(ttyFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 ? size.ws_row : kTextRows;
        WithTerminfo(type_, ttyFd_, [&] { PrepareRestore(rows); });
    }
    screen_.reset(newterm(type_.c_str(), out_.get(), in_.get()));
    if (!screen_) return fail("unknown terminal type \"" + type_ + "\"");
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
    MakeGlyphs(unicode);
    if (signals_) tcgetattr(outFd_, &screenModes_);
    // The modes are set; from here on the library only writes.
    CaptureLibraryOutput();
    StartMouse();
    raw_->Finish();
    if (signals_) {
        PrepareRestore(LINES);
        // Resize and continue are taken only while waiting for input, so that a wait
        // never misses one that came just before it.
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
    if (LINES < kTextRows || COLS < kTextColumns)
        WriteAll(ttyFd_, "\x1b[8;" + std::to_string(std::max(LINES, kTextRows)) + ";" +
                             std::to_string(std::max(COLS, kTextColumns)) + "t");

    if (options.graphics) {
        graphics_.support = *options.graphics;
    } else {
        std::string typed;
        graphics_.support = DetectGraphics(environment, inFd_, ttyFd_, options.answerWait, &typed);
        for (char32_t c : TypedCharacters(typed)) {
            std::string key = KeyFromCharacter(c);
            if (!key.empty()) keys_.push_back(std::move(key));
        }
        if (graphics_.support.asked && !graphics_.support.answered) {
            draining_ = true;
            drainEnd_ = Clock::now() + kDrainFor;
        }
    }

    if (signals_) PrepareRestore(LINES);
    return true;
}

// The terminal library writes each line of an update on its own; the terminal
// should get a frame in one write, so that it never shows half a frame and a batch
// does not cost a system call per changed line. From here on the library writes into
// a file in memory, which TakeLibraryOutput hands to the terminal whole. (The
// library's own questions to its output, the window size, then fail; the display
// asks the terminal itself.)
void TerminalDisplay::CaptureLibraryOutput() {
    const int frame = memfd_create("zorvane-frame", MFD_CLOEXEC);
    if (frame < 0) return;
    captured_ = dup2(frame, outFd_) >= 0;
    close(frame);
}

std::string TerminalDisplay::LibraryOutput() {
    if (!captured_) return "";
    const off_t length = lseek(outFd_, 0, SEEK_CUR);
    if (length <= 0) return "";
    std::string bytes(static_cast<std::size_t>(length), '\0');
    const ssize_t got = pread(outFd_, bytes.data(), bytes.size(), 0);
    if (ftruncate(outFd_, 0) != 0 || lseek(outFd_, 0, SEEK_SET) != 0) {
        // Cannot happen to a memory file; should it, the terminal gets the rest as it comes.
    }
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

void TerminalDisplay::TakeLibraryOutput() { raw_->Queue(LibraryOutput()); }

void TerminalDisplay::ReleaseLibraryOutput() {
    if (!captured_) return;
    TakeLibraryOutput();
    dup2(ttyFd_, outFd_);
    captured_ = false;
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

void TerminalDisplay::MakeGlyphs(bool unicode) {
    glyphs_ = std::make_unique<Glyphs>();
    for (int b = 0; b < 256; ++b) {
        const Glyph g = TerminalGlyph(static_cast<std::uint8_t>(b), unicode);
        cchar_t& cell = glyphs_->cells[static_cast<std::size_t>(b)];
        if (g.lineDrawing) {
            cell = *NCURSES_WACS(static_cast<unsigned char>(g.lineDrawing));
        } else {
            const wchar_t text[2] = {
                static_cast<wchar_t>(g.unicode ? g.unicode : static_cast<char32_t>(g.ascii)), L'\0'};
            setcchar(&cell, text, A_NORMAL, 0, nullptr);
        }
    }
}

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
              Capability("rmcup") + Capability("cnorm");
    r.enter = Capability("smcup") + Capability("smkx") + Capability("civis") + mouseOn_;
    PrepareTerminalRestore(r);
}

TerminalDisplay::~TerminalDisplay() { Shutdown(); }

void TerminalDisplay::Shutdown() {
    if (active_) {
        if (shown_ == Shown::Graphics) LeaveGraphics();
        ReleaseLibraryOutput();
        raw_->Finish();
        endwin();
        active_ = false;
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

void TerminalDisplay::Flush(const Machine& machine) {
    if (active_) Present(machine, true);
}

// After a stop (the handler has entered the screen mode again, mouse reports
// included): the screen is drawn again whole, at the size the window has now.
void TerminalDisplay::AfterContinue() {
    repaint_ = true;
    FollowWindowSize();
}

std::string TerminalDisplay::Poll(const Machine& machine, int waitMs) {
    if (!active_ || !busyPolls_.Due(waitMs)) return "";
    Clock::time_point now = Clock::now();
    if (TakeContinued()) AfterContinue();
    bool changed = !everPresented_ || machine.changes != presented_ || repaint_;
    const bool waits = waitMs != 0;
    if (changed && (waits || now - lastPresent_ >= kFrame)) Present(machine, waits);
    if (!waits) {
        if (now - lastInput_ < kInputEvery) return "";
    } else if (!raw_->Idle()) {
        // Before a wait, the rest of the last image goes out whole.
        raw_->Finish();
    }
    // The rest of an image, as much as the terminal takes now, at most once a
    // millisecond while the drawing polls.
    if (!raw_->Idle()) raw_->Push();
    lastInput_ = now;
    return ReadKey(machine, waitMs);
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
            draining_ = false;  // the answer came: nothing of it is a key
            return "";
        }
        if (!passed.empty()) break;  // not an answer
        wint_t ch = 0;
        const int got = wget_wch(stdscr, &ch);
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
    for (int i = 0; i < tries && got == ERR; ++i) got = wget_wch(stdscr, ch);
    libraryMayHoldInput_ = got != ERR;
    return got;
}

std::string TerminalDisplay::ReadKey(const Machine& machine, int waitMs) {
    std::string key;
    if (!keys_.empty()) {
        key = std::move(keys_.front());
        keys_.pop_front();
    } else {
        if (draining_ && Clock::now() >= drainEnd_) draining_ = false;
        wint_t ch = 0;
        const int got = ReadEvent(waitMs, &ch);
        if (got == ERR) {
            // A continue that came during the wait: the screen is drawn again at once.
            if (repaint_) Present(machine, true);
            return "";
        }
        key = KeyFromEvent(machine, got, ch);
    }
    // Keys typed while the request to enlarge the window stands would act unseen;
    // only the way out is let through: Esc, then Y at the quit prompt.
    if (shown_ == Shown::Request && key != key::Esc && key != "Y" && key != "y") return "";
    return key;
}

std::string TerminalDisplay::KeyFromEvent(const Machine& machine, int got, wint_t ch) {
    if (got == KEY_CODE_YES && ch == KEY_RESIZE) {
        FollowWindowSize();
        repaint_ = true;
        Present(machine, true);
        return "";
    }
    if (got == KEY_CODE_YES && ch == KEY_MOUSE) return MouseEvents();
    if (got == KEY_CODE_YES) return KeyFromCode(static_cast<int>(ch));
    if (ch == 0x1b && draining_) {
        std::string key = AfterEscape();
        // An Esc and a digit that were no answer: the F-key they stand for.
        if (key == key::Esc && !keys_.empty() && keys_.front().size() == 1) {
            std::string f = FunctionKeyOfDigit(static_cast<unsigned char>(keys_.front()[0]));
            if (!f.empty()) {
                keys_.pop_front();
                return f;
            }
        }
        return key;
    }
    if (ch == 0x1b) return AfterPlainEscape(machine);
    // Alt+digit as xterm sends it by default: the digit with its eighth bit set.
    if (ch >= 0x80 + L'1' && ch <= 0x80 + L'8') return FunctionKeyOfDigit(ch - 0x80);
    return KeyFromCharacter(static_cast<char32_t>(ch));
}

// An Esc that the library gave alone: either nothing followed within its Esc delay,
// or what followed starts no key it knows, and waits in the library. A digit there
// makes the pair an F-key (Esc typed quickly before it, or Alt with it).
std::string TerminalDisplay::AfterPlainEscape(const Machine& machine) {
    if (!libraryMayHoldInput_) return key::Esc;
    if (timeoutMs_ != 0) {
        wtimeout(stdscr, 0);
        timeoutMs_ = 0;
    }
    wint_t next = 0;
    const int got = wget_wch(stdscr, &next);
    if (got == ERR) {
        libraryMayHoldInput_ = false;
        return key::Esc;
    }
    if (got == OK) {
        std::string f = FunctionKeyOfDigit(next);
        if (!f.empty()) return f;
    }
    std::string following = KeyFromEvent(machine, got, next);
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

void TerminalDisplay::LeaveGraphics() {
    raw_->Finish();
    raw_->Queue(EndGraphics(graphics_));
    raw_->Finish();
    // Sixel pixels stay until cells are written over them: a full repaint clears them.
    if (graphics_.support.protocol != GraphicsProtocol::Symbols) repaint_ = true;
}

void TerminalDisplay::Present(const Machine& m, bool mayWait) {
    if (!raw_->Idle()) {
        if (!mayWait) return;
        raw_->Finish();
    }
    // A resize that came before a wait (during the start-up questions, say) is
    // caught here at the latest.
    FollowWindowSize();
    int rows = 0, columns = 0;
    getmaxyx(stdscr, rows, columns);
    const std::optional<TextLayout> layout = LayOutText(m.text, rows, columns);
    // Pictures fit the rows there are; text needs its layout.
    const bool fits = m.vga.mode == 0 ? layout.has_value() : rows >= kTextRows - 1 && columns >= kTextColumns;
    Shown now = !fits ? Shown::Request : m.vga.mode == 0 ? Shown::Text : Shown::Graphics;
    if (shown_ == Shown::Graphics && now != Shown::Graphics) LeaveGraphics();
    if (repaint_) clearok(curscr, TRUE);
    const bool moved = now == Shown::Text && layout_ && layout && layout_->omitted != layout->omitted;
    layout_ = now == Shown::Text ? layout : std::nullopt;
    if (repaint_ || moved || now != shown_ || rows != shownRows_ || columns != shownColumns_) {
        werase(stdscr);
        if (rows != shownRows_ && signals_) PrepareRestore(rows);
        shownRows_ = rows;
        shownColumns_ = columns;
    }
    repaint_ = false;
    shown_ = now;

    std::string raw;
    switch (now) {
        case Shown::Request:
            PresentRequest(rows, columns);
            break;
        case Shown::Text:
            PresentText(m, rows, columns);
            break;
        case Shown::Graphics: {
            GraphicsTarget target;
            target.height = rows;
            target.width = columns;
            target.colours = colours_;
            PresentGraphics(m.vga, target, graphics_, raw);
            break;
        }
        case Shown::Nothing:
            break;
    }
    wnoutrefresh(stdscr);
    doupdate();
    // The frame's text and its picture, in one write where the terminal takes it.
    TakeLibraryOutput();
    raw_->Queue(raw);
    if (mayWait) {
        raw_->Finish();
    } else {
        raw_->Push();
    }
    presented_ = m.changes;
    everPresented_ = true;
    lastPresent_ = Clock::now();
}

void TerminalDisplay::PresentText(const Machine& m, int, int) {
    const TextLayout& layout = *layout_;
    std::array<cchar_t, kTextColumns> line{};
    for (int r = 1; r <= kTextRows; ++r) {
        const int y = WindowRowOf(layout, r);
        if (y < 0) continue;
        for (int c = 1; c <= kTextColumns; ++c) {
            const Cell& cell = CellAt(m.text, r, c);
            TerminalLook look = TextLook(colours_, cell.fg & 15, cell.bg & 15);
            const cchar_t& glyph = glyphs_->cells[cell.ch];
            wchar_t text[CCHARW_MAX + 1] = {};
            attr_t attrs = A_NORMAL;
            short unusedPair = 0;
            getcchar(&glyph, text, &attrs, &unusedPair, nullptr);
            if (look.bold) attrs |= A_BOLD;
            if (look.reverse) attrs |= A_REVERSE;
            int pair = colours_.depth == ColourDepth::None ? 0 : PairFor(look.fg, look.bg);
            setcchar(&line[static_cast<std::size_t>(c - 1)], text, attrs, 0, &pair);
        }
        mvwadd_wchnstr(stdscr, y, layout.left, line.data(), kTextColumns);
    }
}

void TerminalDisplay::PresentRequest(int rows, int columns) {
    // 24 rows are enough for most screens; one that has no blank row needs 25.
    const int needed = rows == kTextRows - 1 && columns >= kTextColumns ? kTextRows : kTextRows - 1;
    std::vector<std::string> lines =
        Wrap({"Please enlarge the terminal",
              "to at least " + std::to_string(kTextColumns) + " x " + std::to_string(needed),
              "(now " + std::to_string(columns) + " x " + std::to_string(rows) + ").", "Esc then Y quits."},
             columns);
    int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows; ++i) {
        int left = std::max(0, (columns - static_cast<int>(lines[i].size())) / 2);
        mvwaddnstr(stdscr, top + static_cast<int>(i), left, lines[i].c_str(), columns - left);
    }
}

}  // namespace zv
