// Placeholder until this command is built; the command loop already dispatches to it.
#include "image/tga_reader.h"
#include "app/session.h"
namespace zv {
bool LoadTga(Session&) { return false; }
}  // namespace zv
