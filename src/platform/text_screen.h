// SPDX-License-Identifier: MIT
#pragma once
// The 80 x 25 colour text screen as plain state. Every cell holds a code-page-437
// character and its colours; displays present it, procedures only change it.
#include <array>
#include <cstdint>
#include <string>

namespace zv {

inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;

struct Cell {
    std::uint8_t ch = 32;  // code page 437
    std::uint8_t fg = 7;   // 0-15, VGA colour numbers
    std::uint8_t bg = 0;   // 0-15
    bool operator==(const Cell&) const = default;
};

struct TextScreen {
    std::array<Cell, kTextRows * kTextColumns> cells{};
    int row = 1;  // output cursor, numbered from 1
    int column = 1;
    std::uint8_t fg = 7;  // current colours
    std::uint8_t bg = 0;
};

inline Cell& CellAt(TextScreen& t, int row, int column) {
    return t.cells[static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1))];
}
inline const Cell& CellAt(const TextScreen& t, int row, int column) {
    return t.cells[static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1))];
}

// The characters of one row (1-25) as raw code-page-437 bytes, 80 of them.
std::string RowText(const TextScreen& t, int row);

}  // namespace zv
