// SPDX-License-Identifier: MIT
#include "app/mouse_meaning.h"

#include <cctype>

#include "platform/keys.h"
#include "platform/text_screen.h"
#include "records/session.h"
#include "ui/file_page.h"

namespace zv {
namespace {

// The file grid as DrawFilePage lays it out: 5 columns of 16 rows from row 2, each
// column 15 cells wide from column 4; slots run down each column.
constexpr int kGridTop = 2, kGridRows = 16, kGridLeft = 4, kGridWidth = 15, kGridColumns = 5;
// The legend stands in the lower box only: text elsewhere that reads like an item (a
// file named "F6 - copy.bmp", a status message naming it) is no key.
constexpr int kLegendTop = 20, kLegendBottom = 23;

int SlotAt(int row, int column) {
    if (row < kGridTop || row >= kGridTop + kGridRows || column < kGridLeft) return 0;
    const int gridColumn = (column - kGridLeft) / kGridWidth;
    if (gridColumn >= kGridColumns) return 0;
    return gridColumn * kGridRows + (row - kGridTop) + 1;
}

// The key a legend item names at `start`: an F-key ("F3 - Mask") or a key of one
// character ("/ - Names"); with the length of its name.
std::string LegendItemKey(const std::string& line, int start, int& length) {
    const auto at = static_cast<std::size_t>(start);
    if (line.compare(at, 1, "F") == 0 && start + 5 <= kTextColumns && line.compare(at + 2, 3, " - ") == 0) {
        length = 2;
        return key::FunctionKeyOfDigit(line[at + 1]);
    }
    if (line.compare(at, 1, "/") == 0 && start + 4 <= kTextColumns && line.compare(at + 1, 3, " - ") == 0) {
        length = 1;
        return "/";
    }
    return "";
}

// The key of the legend item under the cell, read from the screen itself: an item
// runs from its key to the last character before a wider gap.
std::string LegendKeyAt(const TextScreen& text, int row, int column) {
    if (row < kLegendTop || row > kLegendBottom) return "";
    const std::string line = RowText(text, row);
    const int at = column - 1;
    for (int start = at; start >= 0 && at - start < 20; --start) {
        int length = 0;
        const std::string legendKey = LegendItemKey(line, start, length);
        if (legendKey.empty()) continue;
        int end = start + length + 3;
        while (end + 1 < kTextColumns && !(line[static_cast<std::size_t>(end)] == ' ' &&
                                           line[static_cast<std::size_t>(end) + 1] == ' '))
            ++end;
        if (at >= end) return "";
        return legendKey;
    }
    return "";
}

}  // namespace

std::string BrowserKeyOf(Session& s, const std::string& key) {
    const MouseAction action = ReadMouseKey(key);
    if (action.kind == 0) return key;
    if (action.row < 1 || action.row > kTextRows || action.column < 1 || action.column > kTextColumns)
        return "";
    if (std::string legend = LegendKeyAt(s.machine.text, action.row, action.column); !legend.empty())
        return legend;

    BrowserState& b = s.browser;
    const int slot = SlotAt(action.row, action.column);
    if (slot == 0 || FileNameAt(b, b.page, slot).empty()) return "";
    if (slot != b.slot) {
        b.previousSlot = b.slot;
        b.slot = slot;
        MoveHighlight(s);
    }
    return action.kind == kMouseDoubleClick ? key::Enter : "";
}

}  // namespace zv
