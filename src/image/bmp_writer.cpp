// Placeholder until this command is built; the command loop already dispatches to it.
#include "image/bmp_writer.h"
#include "app/session.h"
namespace zv {
void SaveBmp(Session&) {}
}  // namespace zv
