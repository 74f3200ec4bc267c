// SPDX-License-Identifier: MIT
#pragma once
#include <string>
namespace zv {
struct Session;
// currentName := prefix + base of currentName (up to its last ".") + extension; with
// no prefix, a name that already ends in the extension (in any letter case) is kept.
void MakeOutputName(Session& s, const std::string& prefix, const std::string& extension);
}  // namespace zv
