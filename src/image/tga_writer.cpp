// Placeholder until this command is built; the command loop already dispatches to it.
#include "image/tga_writer.h"
#include "app/session.h"
namespace zv {
void SaveTga(Session&) {}
}  // namespace zv
