// Placeholder until this command is built; the command loop already dispatches to it.
#include "ops/crop.h"
#include "app/session.h"
namespace zv {
void EditCrop(Session&) {}
}  // namespace zv
