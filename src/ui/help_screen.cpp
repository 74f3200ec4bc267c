// SPDX-License-Identifier: MIT
#include "ui/help_screen.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/cp437.h"
#include "records/session.h"
#include "ui/main_screen.h"

namespace zv {
namespace {

constexpr char kTopLeft = static_cast<char>(201);
constexpr char kTopRight = static_cast<char>(187);
constexpr char kBottomLeft = static_cast<char>(200);
constexpr char kBottomRight = static_cast<char>(188);
constexpr char kHorizontal = static_cast<char>(205);
constexpr char kVertical = static_cast<char>(186);

constexpr int kFirstRow = 2;
constexpr int kLeftColumn = 3;
constexpr int kRightColumn = 42;
constexpr int kKeysWidth = 12;    // an indent, the keys and a blank, then their meaning
constexpr int kColumnWidth = 37;  // of either column, one blank between them
constexpr int kNotesWidth = 76;

std::string Fitted(const std::string& text, int width) {
    std::string shown = Utf8ToCp437(text);
    if (shown.size() > static_cast<std::size_t>(width)) shown.resize(static_cast<std::size_t>(width));
    return shown;
}

// Headings in bright white, keys in bright white after an indent, meanings in the
// yellow of the file names: the browser's own colours.
void DrawColumn(Machine& m, const std::vector<HelpEntry>& entries, int column, int rows) {
    for (int i = 0; i < std::min(rows, static_cast<int>(entries.size())); ++i) {
        const HelpEntry& e = entries[static_cast<std::size_t>(i)];
        Locate(m, kFirstRow + i, column);
        if (e.keys.empty()) {
            SetColour(m, 15, 1);
            Print(m, Fitted(e.meaning, kColumnWidth));
            continue;
        }
        SetColour(m, 15, 1);
        Print(m, " " + Fitted(e.keys, kKeysWidth - 2));
        Locate(m, kFirstRow + i, column + kKeysWidth);
        SetColour(m, 14, 1);
        Print(m, Fitted(e.meaning, kColumnWidth - kKeysWidth));
    }
}

}  // namespace

void DrawHelpScreen(Session& s, const HelpPage& page) {
    Machine& m = s.machine;
    SetColour(m, 14, 1);
    ClearScreen(m);
    Locate(m, 1, 1);
    const std::string title = " Zorvane Help ";
    const int before = (78 - static_cast<int>(title.size())) / 2;
    Print(
        m,
        kTopLeft + std::string(static_cast<std::size_t>(before), kHorizontal) + title +
            std::string(static_cast<std::size_t>(78 - before - static_cast<int>(title.size())), kHorizontal) +
            kTopRight,
        true);
    for (int row = 2; row <= 23; ++row) Print(m, kVertical + std::string(78, ' ') + kVertical, true);
    Print(m, kBottomLeft + std::string(78, kHorizontal) + kBottomRight);

    const int notes = std::min(kHelpRows, static_cast<int>(page.notes.size()));
    // One blank row between the columns and the notes.
    const int rows = kHelpRows - notes - (notes > 0 ? 1 : 0);
    DrawColumn(m, page.left, kLeftColumn, rows);
    DrawColumn(m, page.right, kRightColumn, rows);
    SetColour(m, 15, 1);
    for (int i = 0; i < notes; ++i) {
        Locate(m, kFirstRow + kHelpRows - notes + i, kLeftColumn);
        Print(m, Fitted(page.notes[static_cast<std::size_t>(i)], kNotesWidth));
    }
    SetStatusMessage(s.browser, "Any key returns");
    ShowStatus(s);
}

}  // namespace zv
