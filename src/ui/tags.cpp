// SPDX-License-Identifier: MIT
#include "ui/tags.h"

#include "records/browser_state.h"

namespace zv {

// Carries tags over a reread of the list by name, not position: TaggedNameSet collects the names
// before fileNames changes, and TagNames marks them afterwards wherever they now stand. Pages and
// slots count from 1 and the arrays from 0, hence each - 1.
std::vector<TaggedFile> TaggedFiles(const BrowserState& b) {
    std::vector<TaggedFile> files;
    for (int page = 1; page <= kPages; ++page) {
        for (int slot = 1; slot <= kSlots; ++slot) {
            const std::string& name = b.fileNames[page - 1][slot - 1];
            if (b.tags[page - 1][slot - 1] == 1 && !name.empty()) files.push_back({page, slot, name});
        }
    }
    return files;
}

std::set<std::string> TaggedNameSet(const BrowserState& b) {
    std::set<std::string> names;
    for (const TaggedFile& file : TaggedFiles(b)) names.insert(file.name);
    return names;
}

void TagNames(BrowserState& b, const std::set<std::string>& names) {
    // Counted afresh because the loop sets or clears every position; a name listed twice would
    // count twice.
    b.taggedCount = 0;
    for (int page = 1; page <= kPages; ++page) {
        for (int slot = 1; slot <= kSlots; ++slot) {
            const std::string& name = b.fileNames[page - 1][slot - 1];
            const bool tagged = !name.empty() && names.contains(name);
            b.tags[page - 1][slot - 1] = tagged ? 1 : 0;
            b.taggedCount += tagged ? 1 : 0;
        }
    }
}

bool PutCursorOn(BrowserState& b, const std::string& name) {
    // Empty positions hold "", so an empty name would otherwise match the first of them.
    if (name.empty()) return false;
    for (int page = 1; page <= kPages; ++page) {
        for (int slot = 1; slot <= kSlots; ++slot) {
            if (b.fileNames[page - 1][slot - 1] != name) continue;
            b.page = page;
            b.slot = slot;
            return true;
        }
    }
    // Without a match, page and slot keep their old values.
    return false;
}

}  // namespace zv
