// SPDX-License-Identifier: MIT
#include "ui/help_screen.h"

#include <algorithm>
#include <string_view>

#include "platform/console.h"
#include "platform/cp437.h"
#include "records/session.h"
#include "ui/dialog_box.h"
#include "ui/main_screen.h"

namespace zv {
namespace {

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
    const std::vector<std::string_view> blank(kHelpRows, "");
    DrawDialogBox(m, 1, 1, 78, blank);
    const std::string title = " Zorvane Help ";
    Locate(m, 1, 2 + (78 - static_cast<int>(title.size())) / 2);
    Print(m, title);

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
