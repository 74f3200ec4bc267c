// SPDX-License-Identifier: MIT
#include "ui/dialog_box.h"

#include <string>

#include "platform/console.h"

namespace zv {

// Draws the box row by row, each placed anew at the same column; it covers lines.size() + 2 rows
// and inner + 2 columns.
void DrawDialogBox(Machine& m, int row, int column, int inner, std::span<const std::string_view> lines) {
    const std::string horizontal(static_cast<std::size_t>(inner), '\xCD');
    Locate(m, row, column);
    Print(m, "\xC9" + horizontal + "\xBB", true);
    for (std::string_view text : lines) {
        std::string line(text.substr(0, static_cast<std::size_t>(inner)));
        line.resize(static_cast<std::size_t>(inner), ' ');
        Locate(m, ++row, column);
        Print(m, "\xBA" + line + "\xBA", true);
    }
    Locate(m, ++row, column);
    // Printed without a line end, as a box on the bottom row could otherwise scroll the screen.
    Print(m, "\xC8" + horizontal + "\xBC");
}

}  // namespace zv
