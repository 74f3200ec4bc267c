// SPDX-License-Identifier: MIT
#pragma once
// T and U: marks on positions (page, slot) for the batch conversion. A mark belongs
// to the position, not to the name, and taggedCount counts the marked positions.
namespace zv {
struct Session;
// On a page before the last: T marks, U unmarks, and the cursor moves on either way
// (except at slot 80).
void TagOnFullPage(Session& s);
// On the last page: only a change of mark on a name counts; anything else leaves the
// mark and the cursor as they are.
void TagOnLastPage(Session& s);
}  // namespace zv
