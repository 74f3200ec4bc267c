// SPDX-License-Identifier: MIT
#pragma once
// The colours the text screen's dialogs are drawn in. The standard scheme is the
// original's: yellow and white on light cyan, which read at 1.15:1 and 1.23:1. The
// readable scheme keeps every layout and every other colour and gives the dialogs'
// light cyan paper dark inks instead, black for yellow and blue for white (17:1 and
// 11:1), so that no dialog text falls below the usual minimum of 4.5:1.
#include <optional>
#include <string_view>

namespace zv {

enum class ColourScheme { Standard, Readable };

// The scheme of a name, as --colours and ZORVANE_COLOURS take it ("standard",
// "readable"); nothing for any other name.
std::optional<ColourScheme> ColourSchemeNamed(std::string_view name);

// The foreground that SetColour draws with for `fg` on `bg` in the scheme.
int InkFor(ColourScheme scheme, int fg, int bg);

}  // namespace zv
