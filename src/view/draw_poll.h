// SPDX-License-Identifier: MIT
#pragma once
// The keyboard poll the drawing loops make before every pixel or box.
#include <string>

#include "platform/console.h"

namespace zv {

struct Machine;

// Polls once, without waiting; true when the key read is Esc. Every other key is
// swallowed: it neither stops the drawing nor reaches lastKey.
inline bool EscPressed(Machine& m) {
    const std::string key = PollKeyWhileDrawing(m);
    return key.size() == 1 && key[0] == 27;
}

}  // namespace zv
