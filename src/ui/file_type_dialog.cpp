#include "ui/file_type_dialog.h"

#include <string>

#include "records/session.h"
#include "platform/console.h"
#include "platform/keys.h"

namespace zv {
namespace {

struct MenuItem {
    int screenRow;
    const char* text;
    const char* fileType;
};
// Indexed by menuRow - 1.
constexpr MenuItem kItems[] = {
    {10, "BMP - Bitmap", "BMP"},
    {11, "TGA - Targa", "TGA"},
    {12, "BSV - BSave", "BSV"},
};
constexpr int kItemColumn = 30;
constexpr int kBoxColumn = 20;

void DrawBox(Machine& m) {
    const std::string horizontal(40, static_cast<char>(205));
    const std::string vertical(1, static_cast<char>(186));
    SetColour(m, 14, 11);
    Locate(m, 7, kBoxColumn);
    Print(m, static_cast<char>(201) + horizontal + static_cast<char>(187), true);
    Locate(m, 8, kBoxColumn);
    Print(m, vertical + "  File Type" + std::string(29, ' ') + vertical, true);
    for (int row = 9; row <= 14; ++row) {
        Locate(m, row, kBoxColumn);
        Print(m, vertical + std::string(40, ' ') + vertical, true);
    }
    Locate(m, 15, kBoxColumn);
    Print(m, static_cast<char>(200) + horizontal + static_cast<char>(188));
}

// The three items, the one of `fileType` as the highlight bar.
void DrawItems(Machine& m, const std::string& fileType) {
    for (const MenuItem& item : kItems) {
        if (fileType == item.fileType) continue;
        SetColour(m, 14, 11);
        Locate(m, item.screenRow, kItemColumn);
        Print(m, item.text, true);
    }
    for (const MenuItem& item : kItems) {
        if (fileType != item.fileType) continue;
        SetColour(m, 0, 7);
        Locate(m, item.screenRow, kItemColumn);
        Print(m, item.text, true);
    }
}

}  // namespace

void ChooseFileType(Session& s) {
    Machine& m = s.machine;
    BrowserState& b = s.browser;
    b.menuRow = 1;
    DrawBox(m);
    // Each pass shows the highlight on fileType as it stood at the start of the pass,
    // then lets fileType follow menuRow. The items are repainted only when the
    // highlight has moved: repainting an unchanged menu on every poll would keep the
    // display busy while the dialog merely waits for a key.
    std::string drawnType;
    bool drawn = false;
    do {
        b.lastKey = PollKey(m);
        if (!drawn || drawnType != b.fileType) {
            DrawItems(m, b.fileType);
            drawnType = b.fileType;
            drawn = true;
        }
        if (IsExtended(b.lastKey, 'H') && b.menuRow > 1) --b.menuRow;
        if (IsExtended(b.lastKey, 'P') && b.menuRow < 3) ++b.menuRow;
        b.fileType = kItems[b.menuRow - 1].fileType;
    } while (b.lastKey != key::Enter);
}

}  // namespace zv
