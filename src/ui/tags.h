// SPDX-License-Identifier: MIT
#pragma once
// Tags belong to names: a ► stays with the file it was put on when the list is read
// again (after a deletion, a conversion, a change made outside, a name pattern), a
// tagged name whose file has gone loses its tag, one the listing leaves out keeps it
// until it is listed again (BrowserState::unlistedTags), and no ► stands on an empty
// position.
#include <set>
#include <string>
#include <vector>

namespace zv {

struct BrowserState;

// A tagged position that holds a name.
struct TaggedFile {
    int page = 1;
    int slot = 1;
    std::string name;
};

// The tagged files in page order, page 1 slot 1 first: what a batch converts.
std::vector<TaggedFile> TaggedFiles(const BrowserState& b);
// The names the tags stand on, for putting them back after the names have moved.
std::set<std::string> TaggedNameSet(const BrowserState& b);
// Tags exactly the positions whose names are in `names`, and counts them.
void TagNames(BrowserState& b, const std::set<std::string>& names);
// Puts the cursor (page and slot) on `name` when it is listed; false otherwise.
bool PutCursorOn(BrowserState& b, const std::string& name);

}  // namespace zv
