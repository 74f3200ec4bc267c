#pragma once
namespace zv {
struct Session;
// The program: start-up, the command loop until the quit prompt gets a Y, the exit.
// The session's machine must have its folder and display set.
void RunBrowser(Session& s);
// One turn of the command loop; returns false when the user has chosen to quit.
bool RunTurn(Session& s);
}  // namespace zv
