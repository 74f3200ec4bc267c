#include "platform/terminal/terminal_display.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/machine.h"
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
// A late answer to the start-up questions is looked for this long after them; the
// rest of one is waited for this long after its Esc.
constexpr auto kDrainFor = 3s;
constexpr int kRestOfReplyMs = 30;

// The direct-colour description used when the terminal announces 24-bit colour and
// its own description has none. Its colour strings use the semicolon form
// (38;2;r;g;b), which every 24-bit terminal reads.
constexpr const char* kDirectSubstitute = "vte-direct";

std::string FromEnvironment(const std::optional<std::string>& given, const char* name) {
    if (given) return *given;
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The glyphs need a UTF-8 character set. When the locale names none (LANG unset, as
// in many containers and remote sessions), use C.UTF-8 for characters alone.
void UseUtf8Locale() {
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string ChooseType(const std::string& term, const std::string& colourTerm, int fd) {
    TerminfoEntry own = ProbeTerminfo(term, fd);
    if (!own.found || own.direct) return term;
    if (AnnouncesTrueColour(colourTerm) && term != "linux" && ProbeTerminfo(kDirectSubstitute, fd).found)
        return kDirectSubstitute;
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

}  // namespace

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

    UseUtf8Locale();
    std::string term = FromEnvironment(options.term, "TERM");
    if (term.empty()) return fail("needs a terminal: TERM is not set");
    type_ = ChooseType(term, FromEnvironment(options.colourTerm, "COLORTERM"), options.outFd);

    tcgetattr(options.outFd, &shellModes_);

    int inFd = dup(options.inFd), outFd = dup(options.outFd);
    in_.reset(fdopen(inFd, "r"));
    out_.reset(fdopen(outFd, "w"));
    if (!in_ || !out_) return fail(std::string("cannot open the terminal: ") + std::strerror(errno));
    inFd_ = inFd;
    outFd_ = outFd;

    // Ours first, so that the terminal library leaves these signals to us.
    if (options.handleSignals) {
        InstallTerminalSignals();
        signals_ = true;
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

    raw_ = std::make_unique<RawOutput>(outFd_);
    if (options.graphics) {
        graphics_.support = *options.graphics;
    } else {
        std::string typed;
        graphics_.support = DetectGraphics(DisplayEnvironment(term, FromEnvironment(options.colourTerm, "COLORTERM")), inFd_, outFd_, options.answerWait, &typed);
        for (char32_t c : TypedCharacters(typed)) {
            std::string key = KeyFromCharacter(c);
            if (!key.empty()) keys_.push_back(std::move(key));
        }
        if (graphics_.support.asked && !graphics_.support.answered) {
            draining_ = true;
            drainEnd_ = Clock::now() + kDrainFor;
        }
    }

    if (signals_) {
        tcgetattr(outFd_, &screenModes_);
        PrepareRestore();
    }
    return true;
}

// What the signal handlers write and set. The restore bytes end with the cursor on
// the last row, as the library's own ending leaves it, so they change with the size.
void TerminalDisplay::PrepareRestore() {
    TerminalRestore r;
    r.fd = outFd_;
    r.shellModes = shellModes_;
    r.screenModes = screenModes_;
    // CAN first: it ends any escape sequence a signal may have cut in half.
    // ST after it ends an image protocol string (APC) the same way.
    r.leave = std::string("\x18\x1b\\") + GraphicsRestore(graphics_) + Capability("sgr0") + Capability("op") + Capability("cnorm") +
              Capability("rmkx") + Capability("cup", LINES - 1, 0) + Capability("rmcup");
    r.enter = Capability("smcup") + Capability("smkx") + Capability("civis");
    PrepareTerminalRestore(r);
}

TerminalDisplay::~TerminalDisplay() { Shutdown(); }

void TerminalDisplay::Shutdown() {
    if (active_) {
        if (shown_ == Shown::Graphics) LeaveGraphics();
        raw_->Finish();
        endwin();
        active_ = false;
    }
    screen_.reset();
    in_.reset();
    out_.reset();
    if (signals_) {
        RemoveTerminalSignals();
        signals_ = false;
    }
}

void TerminalDisplay::Beep() {
    if (!active_) return;
    if (raw_->Idle()) {
        beep();
    } else {
        // After the image, not inside it.
        raw_->Queue("\a");
        raw_->Push();
    }
}

void TerminalDisplay::Flush(const Machine& machine) {
    if (active_) Present(machine, true);
}

std::string TerminalDisplay::Poll(const Machine& machine, int waitMs) {
    if (!active_) return "";
    Clock::time_point now = Clock::now();
    if (TakeContinued()) repaint_ = true;
    bool changed = !everPresented_ || machine.changes != presented_ || repaint_;
    if (changed && (waitMs > 0 || now - lastPresent_ >= kFrame)) Present(machine, waitMs > 0);
    if (waitMs <= 0) {
        if (now - lastInput_ < kInputEvery) return "";
        waitMs = 0;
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
        std::string key = got == KEY_CODE_YES ? KeyFromCode(static_cast<int>(ch)) : KeyFromCharacter(static_cast<char32_t>(ch));
        keys.push_back(key);
        if (got == KEY_CODE_YES) break;
        AppendUtf8(bytes, static_cast<char32_t>(ch));
    }
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (!keys[i].empty()) keys_.push_back(keys[i]);
    return keys[0];
}

std::string TerminalDisplay::ReadKey(const Machine& machine, int waitMs) {
    if (!keys_.empty()) {
        std::string key = std::move(keys_.front());
        keys_.pop_front();
        return key;
    }
    if (draining_ && Clock::now() >= drainEnd_) draining_ = false;
    if (waitMs != timeoutMs_) {
        wtimeout(stdscr, waitMs);
        timeoutMs_ = waitMs;
    }
    wint_t ch = 0;
    int got = wget_wch(stdscr, &ch);
    if (got == ERR) return "";
    if (got == KEY_CODE_YES && ch == KEY_RESIZE) {
        repaint_ = true;
        Present(machine, true);
        return "";
    }
    // Keys typed while the request to enlarge the window stands would act unseen.
    if (shown_ == Shown::Request) return "";
    if (got == KEY_CODE_YES) return KeyFromCode(static_cast<int>(ch));
    if (ch == 0x1b && draining_) return AfterEscape();
    return KeyFromCharacter(static_cast<char32_t>(ch));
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
    int rows = 0, columns = 0;
    getmaxyx(stdscr, rows, columns);
    Shown now = rows < kTextRows || columns < kTextColumns ? Shown::Request
                : m.vga.mode == 0                          ? Shown::Text
                                                           : Shown::Graphics;
    if (shown_ == Shown::Graphics && now != Shown::Graphics) LeaveGraphics();
    if (repaint_) clearok(curscr, TRUE);
    if (repaint_ || now != shown_ || rows != shownRows_ || columns != shownColumns_) {
        werase(stdscr);
        if (rows != shownRows_ && signals_) PrepareRestore();
        shownRows_ = rows;
        shownColumns_ = columns;
    }
    repaint_ = false;
    shown_ = now;

    std::string raw;
    switch (now) {
    case Shown::Request: PresentRequest(rows, columns); break;
    case Shown::Text: PresentText(m, rows, columns); break;
    case Shown::Graphics: {
        GraphicsTarget target;
        target.height = rows;
        target.width = columns;
        target.colours = colours_;
        PresentGraphics(m.vga, target, graphics_, raw);
        break;
    }
    case Shown::Nothing: break;
    }
    wnoutrefresh(stdscr);
    doupdate();
    if (!raw.empty()) {
        raw_->Queue(raw);
        if (mayWait) {
            raw_->Finish();
        } else {
            raw_->Push();
        }
    }
    presented_ = m.changes;
    everPresented_ = true;
    lastPresent_ = Clock::now();
}

void TerminalDisplay::PresentText(const Machine& m, int rows, int columns) {
    int top = (rows - kTextRows) / 2, left = (columns - kTextColumns) / 2;
    std::array<cchar_t, kTextColumns> line{};
    for (int r = 1; r <= kTextRows; ++r) {
        for (int c = 1; c <= kTextColumns; ++c) {
            const Cell& cell = CellAt(m.text, r, c);
            TerminalLook look = TextLook(colours_, cell.fg & 15, cell.bg & 15);
            attr_t attrs = A_NORMAL;
            if (look.bold) attrs |= A_BOLD;
            if (look.reverse) attrs |= A_REVERSE;
            int pair = colours_.depth == ColourDepth::None ? 0 : PairFor(look.fg, look.bg);
            wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
            setcchar(&line[static_cast<std::size_t>(c - 1)], glyph, attrs, 0, &pair);
        }
        mvwadd_wchnstr(stdscr, top + r - 1, left, line.data(), kTextColumns);
    }
}

void TerminalDisplay::PresentRequest(int rows, int columns) {
    std::vector<std::string> lines =
        Wrap({"Please enlarge the terminal", "to at least " + std::to_string(kTextColumns) + " x " + std::to_string(kTextRows),
              "(now " + std::to_string(columns) + " x " + std::to_string(rows) + ")"},
             columns);
    int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows; ++i) {
        int left = std::max(0, (columns - static_cast<int>(lines[i].size())) / 2);
        mvwaddnstr(stdscr, top + static_cast<int>(i), left, lines[i].c_str(), columns - left);
    }
}

}  // namespace zv
