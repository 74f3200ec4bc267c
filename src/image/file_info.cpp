// Placeholder until this command is built; the command loop already dispatches to it.
#include "image/file_info.h"
#include "app/session.h"
namespace zv {
void ShowFileInfo(Session&) {}
}  // namespace zv
