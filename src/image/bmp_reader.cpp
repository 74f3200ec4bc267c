// Placeholder until this command is built; the command loop already dispatches to it.
#include "image/bmp_reader.h"
#include "app/session.h"
namespace zv {
void ProbeHeader(Session& s) { s.browser.unsupported = 1; }
bool LoadBmp(Session&) { return false; }
}  // namespace zv
