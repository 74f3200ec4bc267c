#pragma once
namespace zv {
struct Session;
void AskScaleFactor(Session& s);
void ShowScaledPreview(Session& s);
void PreviewCommand(Session& s);  // F4
}  // namespace zv
