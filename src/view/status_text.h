// SPDX-License-Identifier: MIT
#pragma once
// The status text the view commands end with.
namespace zv {
struct Session;
// Ends a view command with the given status text shown on the status line.
void ShowStatusText(Session& s, const char* text);
}  // namespace zv
