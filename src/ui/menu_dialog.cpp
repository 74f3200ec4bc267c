// SPDX-License-Identifier: MIT
#include "ui/menu_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keys.h"
#include "records/session.h"
#include "ui/dialog_box.h"

namespace zv {
namespace {

constexpr int kFirstItemRow = 10;
constexpr int kItemColumn = 30;

// The box from row 7 and column 20 to 61: the title, then six rows for up to four
// items; a longer menu grows the box downward, a blank row below its last item.
void DrawFrame(Machine& m, std::string_view title, int items) {
    const std::string heading = "  " + std::string(title);
    std::vector<std::string_view> lines(static_cast<std::size_t>(std::max(7, items + 3)), "");
    lines[0] = heading;
    SetColour(m, 14, 11);
    DrawDialogBox(m, 7, 20, 40, lines);
}

// The items, the one of row `bar` as the highlight bar.
void DrawItems(Machine& m, std::span<const std::string_view> items, int bar) {
    SetColour(m, 14, 11);
    for (int row = 1; row <= static_cast<int>(items.size()); ++row) {
        if (row == bar) continue;
        Locate(m, kFirstItemRow + row - 1, kItemColumn);
        Print(m, items[static_cast<std::size_t>(row - 1)]);
    }
    if (bar < 1 || bar > static_cast<int>(items.size())) return;
    SetColour(m, 0, 7);
    Locate(m, kFirstItemRow + bar - 1, kItemColumn);
    Print(m, items[static_cast<std::size_t>(bar - 1)]);
}

}  // namespace

void DrawMenuDialog(Session& s, std::string_view title, std::span<const std::string_view> items, int bar) {
    DrawFrame(s.machine, title, static_cast<int>(items.size()));
    DrawItems(s.machine, items, bar);
}

bool RunMenuDialog(Session& s, std::string_view title, std::span<const std::string_view> items,
                   int firstBar) {
    Machine& m = s.machine;
    BrowserState& b = s.browser;
    const int last = static_cast<int>(items.size());
    b.menuRow = 1;
    DrawFrame(m, title, last);
    int bar = firstBar;
    do {
        b.lastKey = PollKey(m);
        DrawItems(m, items, bar);
        if (b.lastKey == key::Up && b.menuRow > 1) --b.menuRow;
        if (b.lastKey == key::Down && b.menuRow < last) ++b.menuRow;
        bar = b.menuRow;
        if (b.lastKey == key::Esc || CloseRequested(m)) {
            b.lastKey.clear();
            return false;
        }
    } while (b.lastKey != key::Enter);
    return true;
}

}  // namespace zv
