// SPDX-License-Identifier: MIT
// The terminal display's presenting: the model as text cells, as a picture, or as
// the request to enlarge the window, each frame reaching the terminal in one write.
#include <curses.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "platform/machine.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_glyphs.h"
#include "platform/terminal/terminal_graphics.h"
#include "platform/text_screen.h"

namespace zv {

namespace {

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

struct TerminalDisplay::Glyphs {
    std::array<cchar_t, 256> cells{};
};

// Here, where the glyphs' type is whole.
TerminalDisplay::TerminalDisplay() = default;
TerminalDisplay::~TerminalDisplay() { Shutdown(); }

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
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    if (ftruncate(outFd_, 0) != 0 || lseek(outFd_, 0, SEEK_SET) != 0) {
        // A memory file that cannot be emptied would hand these bytes out again with
        // the next frame: the library writes to the terminal itself from here on,
        // a line at a time, after these bytes.
        dup2(ttyFd_, outFd_);
        captured_ = false;
    }
    return bytes;
}

void TerminalDisplay::TakeLibraryOutput() { raw_->Queue(LibraryOutput()); }

void TerminalDisplay::ReleaseLibraryOutput() {
    if (!captured_) return;
    TakeLibraryOutput();
    dup2(ttyFd_, outFd_);
    captured_ = false;
}

void TerminalDisplay::LeaveGraphics() {
    raw_->Finish();
    raw_->Queue(EndGraphics(graphics_));
    raw_->Finish();
    // Sixel pixels stay until cells are written over them: a full repaint clears them.
    if (graphics_.support.protocol != GraphicsProtocol::Symbols) repaint_ = true;
}

bool TerminalDisplay::Present(const Machine& m) {
    if (!active_) return true;
    if (!raw_->Idle()) return false;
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
    raw += title_.Update(m.title);
    raw_->Queue(raw);
    raw_->Push();
    return true;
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
