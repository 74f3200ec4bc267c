// SPDX-License-Identifier: MIT
#pragma once
// The F-key that a digit stands for where the keyboard's F-keys are out of reach: Esc
// then the digit, Alt with it, a legend item's label, a digit answering the quit
// prompt. The one mapping of digits to F-keys, so that every display and the browser
// agree on which digits count.
#include <string>

#include "platform/keys.h"

namespace zv {

// F1-F8 for the digits 1-8; "" for anything else.
inline std::string FunctionKeyOfDigit(char32_t digit) {
    static const std::string* const kKeys[] = {&key::F1, &key::F2, &key::F3, &key::F4,
                                               &key::F5, &key::F6, &key::F7, &key::F8};
    if (digit < U'1' || digit > U'8') return "";
    return *kKeys[digit - U'1'];
}

}  // namespace zv
