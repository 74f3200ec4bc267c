// Placeholder until this command is built; the command loop already dispatches to it.
#include "ops/scale.h"
#include "app/session.h"
namespace zv {
void ScaleImage(Session&) {}
void ScaleCommand(Session&) {}
}  // namespace zv
