// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_caption.h"

#include <curses.h>

#include <algorithm>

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

void DrawCaption(const std::vector<std::string>& lines, int top, int left, int width,
                 const TerminalColours& colours) {
    // Every row starts in the same column: the picture's left edge, or as far left as
    // the widest row needs.
    std::vector<std::vector<std::string>> wrapped;
    int widest = 0;
    for (const std::string& line : lines) {
        wrapped.push_back(WrapCaption({line}, width));
        for (const std::string& row : wrapped.back()) widest = std::max(widest, static_cast<int>(row.size()));
    }
    const int at = std::max(0, std::min(left, width - widest));
    int row = top;
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        const TerminalLook look = TextLook(colours, i == 0 ? 15 : 7, 0);
        int pair = colours.depth == ColourDepth::None ? 0 : alloc_pair(look.fg, look.bg);
        if (pair < 0) pair = 0;
        wattr_set(stdscr, look.bold ? A_BOLD : A_NORMAL, 0, &pair);
        for (const std::string& text : wrapped[i]) mvwaddnstr(stdscr, row++, at, text.c_str(), width - at);
    }
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
}

}  // namespace zv
