// Placeholder until this command is built; the command loop already dispatches to it.
#include "image/output_name.h"
#include "app/session.h"
namespace zv {
void MakeOutputName(Session&, const std::string&, const std::string&) {}
}  // namespace zv
