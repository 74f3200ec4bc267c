// SPDX-License-Identifier: MIT
#pragma once
namespace zv {
struct Session;
void SaveBsv(Session& s);  // grabs the drawn screen, writes <base>.bsv and <base>.pal
// Reads <base>.bsv and <base>.pal into the grab buffer and palette. Returns false
// when the pair was refused (message on the status line); nothing is drawn then.
bool LoadBsv(Session& s);
}  // namespace zv
