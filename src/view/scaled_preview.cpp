// Placeholder until this command is built; the command loop already dispatches to it.
#include "view/scaled_preview.h"
#include "app/session.h"
namespace zv {
void AskScaleFactor(Session&) {}
void ShowScaledPreview(Session&) {}
void PreviewCommand(Session&) {}
}  // namespace zv
