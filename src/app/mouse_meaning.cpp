#include "app/mouse_meaning.h"

#include <cctype>

#include "platform/digit_keys.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "records/session.h"
#include "ui/file_page.h"

namespace zv {
namespace {

// The file grid as DrawFilePage lays it out: 5 columns of 16 rows from row 2, each
// column 15 cells wide from column 4; slots run down each column.
constexpr int kGridTop = 2, kGridRows = 16, kGridLeft = 4, kGridWidth = 15, kGridColumns = 5;

int SlotAt(int row, int column) {
    if (row < kGridTop || row >= kGridTop + kGridRows || column < kGridLeft) return 0;
    const int gridColumn = (column - kGridLeft) / kGridWidth;
    if (gridColumn >= kGridColumns) return 0;
    return gridColumn * kGridRows + (row - kGridTop) + 1;
}

// The F-key of the legend item ("F3 - Mask") under the cell, read from the screen
// itself: an item runs from its "F" to the last character before a wider gap.
std::string LegendKeyAt(const TextScreen& text, int row, int column) {
    const std::string line = RowText(text, row);
    const int at = column - 1;
    for (int start = at; start >= 0 && at - start < 20; --start) {
        if (line.compare(static_cast<std::size_t>(start), 1, "F") != 0 || start + 5 > kTextColumns) continue;
        const char digit = line[static_cast<std::size_t>(start) + 1];
        const std::string functionKey = FunctionKeyOfDigit(static_cast<unsigned char>(digit));
        if (functionKey.empty() || line.compare(static_cast<std::size_t>(start) + 2, 3, " - ") != 0) continue;
        int end = start + 5;
        while (end + 1 < kTextColumns && !(line[static_cast<std::size_t>(end)] == ' ' &&
                                           line[static_cast<std::size_t>(end) + 1] == ' '))
            ++end;
        if (at >= end) return "";
        return functionKey;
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
