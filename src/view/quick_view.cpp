// Placeholder until this command is built; the command loop already dispatches to it.
#include "view/quick_view.h"
#include "app/session.h"
namespace zv {
void ShowQuickView(Session&) {}
void QuickViewCommand(Session&) {}
}  // namespace zv
