// Placeholder until this command is built; the command loop already dispatches to it.
#include "ops/gray_scale.h"
#include "app/session.h"
namespace zv {
void GrayScaleImage(Session&) {}
void GrayScaleCommand(Session&) {}
}  // namespace zv
