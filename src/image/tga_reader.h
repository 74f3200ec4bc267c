// SPDX-License-Identifier: MIT
#pragma once
namespace zv {
struct Session;
bool LoadTga(Session& s);  // as LoadBmp, for TGA files
}  // namespace zv
