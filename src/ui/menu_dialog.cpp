#include "ui/menu_dialog.h"

#include <string>

#include "platform/console.h"
#include "platform/keys.h"
#include "records/session.h"

namespace zv {
namespace {

constexpr int kBoxRow = 7;
constexpr int kBoxColumn = 20;
constexpr int kInner = 40;  // columns between the two borders
constexpr int kFirstItemRow = 10;
constexpr int kItemColumn = 30;

void DrawFrame(Machine& m, std::string_view title) {
    const std::string horizontal(kInner, '\xCD');
    SetColour(m, 14, 11);
    Locate(m, kBoxRow, kBoxColumn);
    Print(m, "\xC9" + horizontal + "\xBB", true);
    Locate(m, kBoxRow + 1, kBoxColumn);
    std::string line = "  " + std::string(title);
    line.resize(kInner, ' ');
    Print(m, "\xBA" + line + "\xBA", true);
    for (int row = kBoxRow + 2; row <= kBoxRow + 7; ++row) {
        Locate(m, row, kBoxColumn);
        Print(m, "\xBA" + std::string(kInner, ' ') + "\xBA", true);
    }
    Locate(m, kBoxRow + 8, kBoxColumn);
    Print(m, "\xC8" + horizontal + "\xBC");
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

void RunMenuDialog(Session& s, std::string_view title, std::span<const std::string_view> items,
                   int firstBar) {
    Machine& m = s.machine;
    BrowserState& b = s.browser;
    const int last = static_cast<int>(items.size());
    b.menuRow = 1;
    DrawFrame(m, title);
    // The items are repainted only when the bar has moved: repainting an unchanged
    // menu on every poll would keep the display busy while the dialog merely waits.
    int bar = firstBar;
    int drawnBar = -1;
    do {
        b.lastKey = PollKey(m);
        if (bar != drawnBar) {
            DrawItems(m, items, bar);
            drawnBar = bar;
        }
        if (b.lastKey == key::Up && b.menuRow > 1) --b.menuRow;
        if (b.lastKey == key::Down && b.menuRow < last) ++b.menuRow;
        bar = b.menuRow;
    } while (b.lastKey != key::Enter);
}

}  // namespace zv
