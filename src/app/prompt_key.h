// SPDX-License-Identifier: MIT
#pragma once
namespace zv {
struct Session;
// The answer to a status-line prompt: lastKey := "", then the first key pressed,
// whatever it is (extended keys included).
void WaitForAnswer(Session& s);
// lastKey as a letter in upper case (other keys unchanged).
void UpperCaseKey(Session& s);
}  // namespace zv
