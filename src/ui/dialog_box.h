// SPDX-License-Identifier: MIT
#pragma once
// The double-line box the dialogs draw over the browser.
#include <span>
#include <string_view>

namespace zv {

struct Machine;

// The box with its top-left corner at (row, column) and `inner` columns between its
// borders, one of `lines` a row inside it, blank-filled to the right border, in the
// current colours.
void DrawDialogBox(Machine& m, int row, int column, int inner, std::span<const std::string_view> lines);

}  // namespace zv
