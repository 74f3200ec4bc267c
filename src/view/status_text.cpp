// SPDX-License-Identifier: MIT
#include "view/status_text.h"

#include "records/session.h"
#include "ui/main_screen.h"

namespace zv {

// Stores the text first, because ShowStatus draws row 25 from statusMessage.
void ShowStatusText(Session& s, const char* text) {
    SetStatusMessage(s.browser, text);
    ShowStatus(s);
}

}  // namespace zv
