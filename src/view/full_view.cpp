// Placeholder until this command is built; the command loop already dispatches to it.
#include "view/full_view.h"
#include "app/session.h"
namespace zv {
void SelectViewMode(Session&) {}
void ShowFullView(Session&) {}
void ShowBsvView(Session&) {}
void FinishView(Session&) {}
void EnterCommand(Session&) {}
}  // namespace zv
