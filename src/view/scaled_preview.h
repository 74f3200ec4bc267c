// SPDX-License-Identifier: MIT
#pragma once
#include <string>
namespace zv {
struct Session;
// The scale prompt on the status line: Up doubles scaleFactor up to 100, Down halves
// it down to 6.25, Enter ends it (true; lastKey then holds Enter), Esc or a closed
// window leaves it (false; lastKey and the status line empty); every other key is
// ignored. scaleFactor holds the starting percentage on entry.
bool AskScaleFactor(Session& s);
// The prompt's text for a percentage: "Scale Factor : 25%".
std::string ScalePromptText(double percent);
// Draws every scaleFactor-th pixel of every scaleFactor-th row (scaleFactor is the
// step 1, 2, 4, 8 or 16 here) at the top left, polling before every pixel.
void ShowScaledPreview(Session& s);
void PreviewCommand(Session& s);  // F4
}  // namespace zv
