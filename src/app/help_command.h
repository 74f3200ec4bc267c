// SPDX-License-Identifier: MIT
#pragma once
namespace zv {
struct Session;
struct HelpPage;
// The help page: every key of the browser, the views, the dialogs and the crop
// editor, the other ways to the F-keys, the mouse, and the types read and written.
HelpPage BrowserHelp();
// F1: the help page until any key, then the browser as it was.
void HelpCommand(Session& s);
}  // namespace zv
