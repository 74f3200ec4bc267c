// SPDX-License-Identifier: MIT
#pragma once
// The cursor keys of the browser: the arrows move the cursor within the page, PgUp
// and PgDn change the page. The cursor never leaves the page, and on the last page
// it never passes the last name.
namespace zv {
struct Session;
void MoveOnFullPage(Session& s);  // an arrow in lastKey, on a page before the last
void MoveOnLastPage(Session& s);  // an arrow in lastKey, on the last page
void PreviousPage(Session& s);    // PgUp: the page before, cursor on slot 1
void NextPage(Session& s);        // PgDn: the page after, cursor on slot 1
}  // namespace zv
