// SPDX-License-Identifier: MIT
#include "platform/console.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/display.h"
#include "platform/machine.h"
#include "platform/service_error.h"

namespace zv {
namespace {

// Each of these returns whether a cell took another value: the model counts as
// changed only then (the cursor is never shown, so its moves are no change).
bool PutCell(Cell& cell, Cell value) {
    if (cell == value) return false;
    cell = value;
    return true;
}

bool FillText(TextScreen& t) {
    bool changed = false;
    for (Cell& cell : t.cells) changed |= PutCell(cell, Cell{32, t.fg, t.bg});
    t.row = 1;
    t.column = 1;
    return changed;
}

// Moves every row up by one and blanks row 25 in the current colours.
bool ScrollUp(TextScreen& t) {
    bool changed = !std::equal(t.cells.begin() + kTextColumns, t.cells.end(), t.cells.begin());
    std::copy(t.cells.begin() + kTextColumns, t.cells.end(), t.cells.begin());
    for (auto cell = t.cells.end() - kTextColumns; cell != t.cells.end(); ++cell)
        changed |= PutCell(*cell, Cell{32, t.fg, t.bg});
    return changed;
}

// Moves the cursor to column 1 of the next row; only on the last row does the
// screen scroll.
bool NextLine(TextScreen& t) {
    t.column = 1;
    if (t.row < kTextRows) {
        ++t.row;
        return false;
    }
    return ScrollUp(t);
}

}  // namespace

// Setting a mode always counts as a change: a display starts the screen afresh.
void SetTextMode(Machine& m) {
    m.vga.mode = 0;
    m.vga.width = 0;
    m.vga.height = 0;
    m.vga.pixels.clear();
    m.vga.mark.reset();
    m.vga.caption.clear();
    m.text.fg = 7;
    m.text.bg = 0;
    FillText(m.text);
    MarkChanged(m);
}

void SetColour(Machine& m, int fg, int bg) {
    if (fg < 0 || fg > 15 || bg < 0 || bg > 15) throw ServiceError(kIllegalFunctionCall);
    m.text.fg = static_cast<std::uint8_t>(InkFor(m.colours, fg, bg));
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
    bool changed = false;
    for (char c : text) {
        // The cursor may rest just past column 80 after the last cell of a row is
        // written; it wraps only when another character follows, so filling row 25
        // to its last column does not scroll the screen.
        if (t.column > kTextColumns) changed |= NextLine(t);
        changed |= PutCell(CellAt(t, t.row, t.column), Cell{static_cast<std::uint8_t>(c), t.fg, t.bg});
        ++t.column;
    }
    if (newline) changed |= NextLine(t);
    if (changed) MarkChanged(m);
}

void PrintNumber(Machine& m, double value, bool newline) { Print(m, FormatNumber(value), newline); }

void PrintUsing(Machine& m, std::string_view format, double value) { Print(m, FormatUsing(format, value)); }

void ClearScreen(Machine& m) {
    bool changed = false;
    if (m.vga.mode == 0) {
        changed = FillText(m.text);
    } else {
        changed =
            std::any_of(m.vga.pixels.begin(), m.vga.pixels.end(), [](std::uint8_t p) { return p != 0; });
        std::fill(m.vga.pixels.begin(), m.vga.pixels.end(), std::uint8_t{0});
    }
    if (changed) MarkChanged(m);
}

void Beep(Machine& m) {
    if (m.display != nullptr) m.display->Beep();
}

namespace {

std::string Poll(Machine& m, bool mayWait) {
    if (m.display == nullptr) {
        std::fputs("zorvane: PollKey without a display\n", stderr);
        std::abort();
    }
    // A poll waits for input only when nothing has changed since the previous poll
    // and that poll found no key: an idle loop sleeps.
    const bool busy = m.changes != m.polledChanges || m.polledKey || !mayWait;
    m.polledChanges = m.changes;
    std::string key = m.pacer.Poll(*m.display, m, busy ? 0 : kWaitForInput);
    m.polledKey = !key.empty();
    return key;
}

}  // namespace

// A poll waits for input only when nothing has changed since the previous poll: a
// dialog that draws the same cells again and again while it waits sleeps.
std::string PollKey(Machine& m) { return Poll(m, true); }

// A drawing loop is busy even when a step leaves the screen as it was (a pixel that
// already has its colour), so its polls never wait.
std::string PollKeyWhileDrawing(Machine& m) { return Poll(m, false); }

bool CloseRequested(const Machine& m) { return m.display != nullptr && m.display->CloseRequested(); }

std::string WaitForKey(Machine& m) {
    for (;;) {
        std::string key = PollKey(m);
        if (!key.empty()) return key;
        if (CloseRequested(m)) return "\x1b";
    }
}

}  // namespace zv
