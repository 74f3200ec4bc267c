// Placeholder until this command is built; the command loop already dispatches to it.
#include "image/snapshot.h"
#include "app/session.h"
namespace zv {
void SaveBsv(Session&) {}
bool LoadBsv(Session&) { return false; }
}  // namespace zv
