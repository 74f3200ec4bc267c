// SPDX-License-Identifier: MIT
#pragma once
namespace zv {
struct Session;
void SaveTga(Session& s);  // writes the store beside currentName as <base>.tga
}  // namespace zv
