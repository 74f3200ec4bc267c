// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace zv {
struct Session;
// Esc: "Quit Y/N : " on the status line; true when the answer is Y or y. Any other
// key clears the line and browsing goes on.
bool AskQuit(Session& s);
// After an answer that was not Y: a digit answers no and then stands for its
// F-key (Esc and a digit are F-keys on keyboards without them, and a slow typist's
// Esc has opened the prompt first). The F-key, or "" for every other answer.
std::string FunctionKeyOfAnswer(const std::string& answer);
}  // namespace zv
