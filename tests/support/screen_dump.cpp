// SPDX-License-Identifier: MIT
#include "support/screen_dump.h"

#include <cstdio>

#include "platform/cp437.h"

namespace zv::test {
namespace {

std::string HexRow(const TextScreen& t, int row, int column, int count, bool foreground) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Columns count from 1 and the row's end cuts the range short: with 80 columns, column 75 and
    // count 10 give six digits, not ten.
    for (int c = column; c < column + count && c <= kTextColumns; ++c) {
        const Cell& cell = CellAt(t, row, c);
        // The mask keeps the index within the sixteen digits, so a value of 17 would show as 1.
        out += kHex[(foreground ? cell.fg : cell.bg) & 15];
    }
    return out;
}

}  // namespace

// One cell may become several bytes of UTF-8, so the string's length is not the number of cells.
std::string RowUtf8(const TextScreen& t, int row, int column, int count) {
    std::string out;
    for (int c = column; c < column + count && c <= kTextColumns; ++c)
        AppendUtf8(out, Cp437ToUnicode(CellAt(t, row, c).ch));
    return out;
}

std::string ForegroundRow(const TextScreen& t, int row, int column, int count) {
    return HexRow(t, row, column, count, true);
}

std::string BackgroundRow(const TextScreen& t, int row, int column, int count) {
    return HexRow(t, row, column, count, false);
}

std::string ScreenDump(const TextScreen& t, int first, int last) {
    std::string out;
    for (int r = first; r <= last; ++r) {
        char label[8];
        // Two digits and a bar, such as "03|", are as wide as "fg|" and "bg|", which keeps the
        // colour digits under their characters.
        std::snprintf(label, sizeof label, "%02d|", r);
        out += label + RowUtf8(t, r) + "|\n";
        out += "fg|" + ForegroundRow(t, r) + "|\n";
        out += "bg|" + BackgroundRow(t, r) + "|\n";
    }
    return out;
}

}  // namespace zv::test
