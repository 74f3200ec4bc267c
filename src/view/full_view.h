// SPDX-License-Identifier: MIT
#pragma once
#include <string>
namespace zv {
struct Session;
// Switches to the graphics mode a BMP or TGA image needs: 13 (320 x 200 x 256) for
// colourMode 1, 12 (640 x 480 x 16) for a TGA with colourMode 0; otherwise the mode
// is left as it is.
void SelectViewMode(Session& s);
// Draws the loaded image at full size, pixel by pixel, polling the keyboard before
// every pixel; Esc stops it (aborted = 1, no beep), a completed view beeps.
void ShowFullView(Session& s);
// The same drawing for the snapshot writer, which grabs what the screen shows: Esc,
// swallowed like every other key, does not stop it, so the picture is always whole.
void ShowWholePicture(Session& s);
// Shows the snapshot of grabBuffer with its palette in the mode its colourMode names.
// Returns false, with a message on the status line and nothing drawn, when the
// snapshot cannot be shown (a colour mode other than 0 or 1, or a grab that does not
// fit the screen of its mode); the text screen is then left as it was.
bool ShowBsvView(Session& s);
// Ends a view: waits for a key unless Esc stopped it, then redraws the browser.
void FinishView(Session& s);
// FinishView, returning the key that ended the view ("" after Esc stopped it).
std::string FinishViewKey(Session& s);
// The Enter command of the command loop. A key that ends the view also steps through
// the list: Right or PgDn shows the next listed file, Left or PgUp the previous one;
// any other key, or a step past either end, returns to the browser with the cursor on
// the file last shown.
void EnterCommand(Session& s);
}  // namespace zv
