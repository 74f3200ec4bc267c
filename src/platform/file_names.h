// SPDX-License-Identifier: MIT
#pragma once
// How the file services read names: trailing blanks dropped, letters compared
// without case as the home platform compares them.
#include <string>
#include <string_view>

namespace zv {

// The name without its trailing blanks.
std::string StripName(std::string_view name);
// ASCII letters folded to upper case; other bytes as they are.
std::string FoldCase(std::string_view text);
bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zv
