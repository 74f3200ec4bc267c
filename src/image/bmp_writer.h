// SPDX-License-Identifier: MIT
#pragma once
namespace zv {
struct Session;
void SaveBmp(Session& s);  // writes the store beside currentName as <base>.bmp
}  // namespace zv
