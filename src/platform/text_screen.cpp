// SPDX-License-Identifier: MIT
#include "platform/text_screen.h"

namespace zv {

// Flattens one row of cells to its characters, dropping colours; a NUL cell stays an embedded NUL.
std::string RowText(const TextScreen& t, int row) {
    std::string out(kTextColumns, ' ');
    for (int c = 1; c <= kTextColumns; ++c)
        out[static_cast<std::size_t>(c - 1)] = static_cast<char>(CellAt(t, row, c).ch);
    return out;
}

}  // namespace zv
