// Placeholder until this command is built; the command loop already dispatches to it.
#include "ops/convert.h"
#include "app/session.h"
namespace zv {
void ChooseSaveType(Session&) {}
void ConvertFile(Session&) {}
void ConvertCommand(Session&) {}
}  // namespace zv
