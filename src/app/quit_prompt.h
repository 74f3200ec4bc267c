#pragma once
namespace zv {
struct Session;
// Esc: "Quit Y/N : " on the status line; true when the answer is Y or y. Any other
// key clears the line and browsing goes on.
bool AskQuit(Session& s);
}  // namespace zv
