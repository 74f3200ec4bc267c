#include "platform/console.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/display.h"
#include "platform/machine.h"
#include "platform/service_error.h"

namespace zv {
namespace {

void FillText(TextScreen& t) {
    for (Cell& cell : t.cells) cell = Cell{32, t.fg, t.bg};
    t.row = 1;
    t.column = 1;
}

// Moves every row up by one and blanks row 25 in the current colours.
void ScrollUp(TextScreen& t) {
    std::copy(t.cells.begin() + kTextColumns, t.cells.end(), t.cells.begin());
    std::fill(t.cells.end() - kTextColumns, t.cells.end(), Cell{32, t.fg, t.bg});
}

// Moves the cursor to column 1 of the next row; only on the last row does the
// screen scroll.
void NextLine(TextScreen& t) {
    t.column = 1;
    if (t.row < kTextRows) {
        ++t.row;
    } else {
        ScrollUp(t);
    }
}

}  // namespace

void SetTextMode(Machine& m) {
    m.vga.mode = 0;
    m.vga.width = 0;
    m.vga.height = 0;
    m.vga.pixels.clear();
    m.text.fg = 7;
    m.text.bg = 0;
    FillText(m.text);
    MarkChanged(m);
}

void SetColour(Machine& m, int fg, int bg) {
    if (fg < 0 || fg > 15 || bg < 0 || bg > 15) throw ServiceError(kIllegalFunctionCall);
    m.text.fg = static_cast<std::uint8_t>(fg);
    m.text.bg = static_cast<std::uint8_t>(bg);
}

void Locate(Machine& m, int row, int column) {
    if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) {
        throw ServiceError(kIllegalFunctionCall);
    }
    m.text.row = row;
    m.text.column = column;
}

void Print(Machine& m, std::string_view text, bool newline) {
    TextScreen& t = m.text;
    for (char c : text) {
        // The cursor may rest just past column 80 after the last cell of a row is
        // written; it wraps only when another character follows, so filling row 25
        // to its last column does not scroll the screen.
        if (t.column > kTextColumns) NextLine(t);
        CellAt(t, t.row, t.column) = Cell{static_cast<std::uint8_t>(c), t.fg, t.bg};
        ++t.column;
    }
    if (newline) NextLine(t);
    MarkChanged(m);
}

void PrintNumber(Machine& m, double value, bool newline) { Print(m, FormatNumber(value), newline); }

void PrintUsing(Machine& m, std::string_view format, double value) { Print(m, FormatUsing(format, value)); }

void ClearScreen(Machine& m) {
    if (m.vga.mode == 0) {
        FillText(m.text);
    } else {
        std::fill(m.vga.pixels.begin(), m.vga.pixels.end(), std::uint8_t{0});
    }
    MarkChanged(m);
}

void Beep(Machine& m) {
    if (m.display != nullptr) m.display->Beep();
}

std::string PollKey(Machine& m) {
    if (m.display == nullptr) {
        std::fputs("zorvane: PollKey without a display\n", stderr);
        std::abort();
    }
    // A poll waits for input only when nothing has changed since the previous poll
    // and that poll found no key: a drawing loop that polls between pixels is never
    // slowed, an idle loop sleeps.
    const bool busy = m.changes != m.polledChanges || m.polledKey;
    m.polledChanges = m.changes;
    std::string key = m.display->Poll(m, busy ? 0 : kWaitForInput);
    m.polledKey = !key.empty();
    return key;
}

}  // namespace zv
