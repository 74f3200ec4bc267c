// SPDX-License-Identifier: MIT
#include "app/quit_prompt.h"

#include "app/prompt_key.h"
#include "platform/keys.h"
#include "records/session.h"
#include "ui/main_screen.h"

namespace zv {

// Asks on the status line and leaves the answer in s.browser.lastKey. After a false return that
// answer is still there for FunctionKeyOfAnswer, which maps a one-character text.
bool AskQuit(Session& s) {
    SetStatusMessage(s.browser, "Quit Y/N : ");
    ShowStatus(s);
    WaitForAnswer(s);
    if (s.browser.lastKey == "Y" || s.browser.lastKey == "y") return true;
    SetStatusMessage(s.browser, "");
    ShowStatus(s);
    return false;
}

std::string FunctionKeyOfAnswer(const std::string& answer) {
    if (answer.size() != 1) return "";
    return key::FunctionKeyOfDigit(answer[0]);
}

}  // namespace zv
