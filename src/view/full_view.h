#pragma once
namespace zv {
struct Session;
void SelectViewMode(Session& s);
void ShowFullView(Session& s);
void ShowBsvView(Session& s);
void FinishView(Session& s);
void EnterCommand(Session& s);  // the Enter command of the command loop
}  // namespace zv
