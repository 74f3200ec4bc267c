// SPDX-License-Identifier: MIT
#include "app/tagging.h"

#include <cctype>

#include "records/session.h"
#include "ui/file_page.h"

namespace zv {
namespace {

// Sets or clears the mark under the cursor through the reference TagAt gives, keeping taggedCount
// in step. Keys other than t and T count as unmarking, so callers pass on just the keys meant for
// tagging.
bool IsTagKey(const std::string& key) {
    return key.size() == 1 && std::toupper(static_cast<unsigned char>(key[0])) == 'T';
}

}  // namespace

void TagOnFullPage(Session& s) {
    BrowserState& b = s.browser;
    std::int16_t& tag = TagAt(b, b.page, b.slot);
    if (IsTagKey(b.lastKey)) {
        // The count moves only when the mark changes; a second T must not count the position
        // twice.
        if (tag == 0) ++b.taggedCount;
        tag = 1;
    } else {
        if (tag == 1) --b.taggedCount;
        tag = 0;
    }
    if (b.slot < kSlots) ++b.slot;
    MoveHighlight(s);
}

void TagOnLastPage(Session& s) {
    BrowserState& b = s.browser;
    if (b.slot > b.lastPageCount) return;
    std::int16_t& tag = TagAt(b, b.page, b.slot);
    const bool tagging = IsTagKey(b.lastKey);
    if (tagging ? tag != 0 : tag != 1) return;
    b.taggedCount += tagging ? 1 : -1;
    tag = tagging ? 1 : 0;
    if (b.slot < b.lastPageCount) ++b.slot;
    MoveHighlight(s);
}

}  // namespace zv
