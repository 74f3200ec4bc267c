// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_caption.h"

#include <curses.h>

#include <algorithm>
#include <string>

namespace zv {

namespace {

// Splits at every `separator`, dropping it.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + separator.size();
    }
}

// Adds `pieces` to `rows`, joined by `glue` while they fit in `width`.
void Fill(const std::vector<std::string>& pieces, const std::string& glue, std::size_t width,
          std::vector<std::string>& rows) {
    std::string row;
    for (const std::string& piece : pieces) {
        if (!row.empty() && row.size() + glue.size() + piece.size() > width) {
            rows.push_back(row);
            row.clear();
        }
        if (!row.empty()) row += glue;
        row += piece;
    }
    if (!row.empty()) rows.push_back(row);
}

}  // namespace

std::vector<std::string> WrapCaption(const std::vector<std::string>& lines, int width) {
    std::vector<std::string> rows;
    if (width <= 0) return rows;
    const auto w = static_cast<std::size_t>(width);
    for (const std::string& line : lines) {
        std::vector<std::string> phrases;
        for (const std::string& phrase : Split(line, "  ")) {
            if (phrase.size() <= w) {
                phrases.push_back(phrase);
                continue;
            }
            // A phrase wider than the window goes by words, each cut to the width.
            std::vector<std::string> words;
            for (std::string& word : Split(phrase, " ")) words.push_back(word.substr(0, w));
            Fill(words, " ", w, phrases);
        }
        Fill(phrases, "  ", w, rows);
    }
    return rows;
}

namespace {

// The caption's rows, wrapped, each with whether it belongs to the caption's first
// line; and the column they all start at.
struct CaptionRow {
    bool first;
    std::string text;
};
std::vector<CaptionRow> RowsOf(const std::vector<std::string>& lines, int left, int width, int maxRows,
                               int* at) {
    std::vector<CaptionRow> rows;
    int widest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::string& text : WrapCaption({lines[i]}, width)) {
            if (static_cast<int>(rows.size()) >= maxRows) break;
            widest = std::max(widest, static_cast<int>(text.size()));
            rows.push_back({i == 0, std::move(text)});
        }
    // Every row starts in the same column: the picture's left edge, or as far left as
    // the widest row needs.
    *at = std::max(0, std::min(left, width - widest));
    return rows;
}

}  // namespace

void DrawCaption(const std::vector<std::string>& lines, int top, int left, int width, int maxRows,
                 const TerminalColours& colours) {
    int at = 0;
    int row = top;
    for (const CaptionRow& r : RowsOf(lines, left, width, maxRows, &at)) {
        const TerminalLook look = TextLook(colours, r.first ? 15 : 7, 0);
        int pair = colours.depth == ColourDepth::None ? 0 : alloc_pair(look.fg, look.bg);
        if (pair < 0) pair = 0;
        wattr_set(stdscr, look.bold ? A_BOLD : A_NORMAL, 0, &pair);
        mvwaddnstr(stdscr, row++, at, r.text.c_str(), width - at);
    }
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
}

std::string CaptionBytes(const std::vector<std::string>& lines, int top, int left, int width, int maxRows) {
    int at = 0;
    int row = top;
    std::string bytes;
    for (const CaptionRow& r : RowsOf(lines, left, width, maxRows, &at)) {
        // The row is erased in black first (what an earlier, longer caption left goes),
        // then the text is written in bright white (bold, 97) for the first line, light
        // gray for the rest. Nothing is written past the text, so the last cell of the
        // screen is never written and no terminal scrolls.
        const std::string line = std::to_string(row++ + 1);
        bytes += "\x1b[" + line + ";1H\x1b[0;37;40m\x1b[2K\x1b[" + line + ";" + std::to_string(at + 1) + "H" +
                 (r.first ? "\x1b[1;97m" : "") + r.text;
    }
    if (!bytes.empty()) bytes += "\x1b[0m";
    return bytes;
}

}  // namespace zv
