#pragma once
// Helpers shared by the three view commands.
namespace zv {
struct Session;
// Ends a view command with the given status text shown on the status line.
void ShowStatusText(Session& s, const char* text);
}  // namespace zv
