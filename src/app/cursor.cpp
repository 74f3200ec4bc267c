// SPDX-License-Identifier: MIT
#include "app/cursor.h"

#include "platform/keys.h"
#include "records/session.h"
#include "ui/file_page.h"

namespace zv {
namespace {

// Moves the cursor by one arrow key. `lastName` is the last slot holding a name:
// 80 on a full page, lastPageCount on the last page. Up and Left are bounded by
// the page alone; Down and Right by the last name.
void MoveWithin(Session& s, int lastName) {
    BrowserState& b = s.browser;
    int step = 0;
    if (b.lastKey == key::Up && b.slot > 1) step = -1;
    if (b.lastKey == key::Down && b.slot < lastName) step = 1;
    if (b.lastKey == key::Left && b.slot > 16) step = -16;
    if (b.lastKey == key::Right && b.slot < lastName - 15) step = 16;
    if (step == 0) return;  // a refused move draws nothing
    b.slot += step;
    MoveHighlight(s);
}

}  // namespace

void MoveOnFullPage(Session& s) { MoveWithin(s, kSlots); }

void MoveOnLastPage(Session& s) { MoveWithin(s, s.browser.lastPageCount); }

void PreviousPage(Session& s) {
    --s.browser.page;
    s.browser.slot = 1;
    DrawFilePage(s);
    MoveHighlight(s);
}

void NextPage(Session& s) {
    ++s.browser.page;
    s.browser.slot = 1;
    DrawFilePage(s);
    MoveHighlight(s);
}

}  // namespace zv
