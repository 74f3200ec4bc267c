// SPDX-License-Identifier: MIT
#include "app/prompt_key.h"

#include <cctype>

#include "platform/console.h"
#include "records/session.h"

namespace zv {

// Reads one key into s.browser.lastKey; UpperCaseKey then folds it in place, leaving an empty or
// longer key text alone.
void WaitForAnswer(Session& s) { s.browser.lastKey = WaitForKey(s.machine); }

void UpperCaseKey(Session& s) {
    std::string& key = s.browser.lastKey;
    if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
}

}  // namespace zv
