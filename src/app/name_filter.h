// SPDX-License-Identifier: MIT
#pragma once
#include <string>
namespace zv {
struct Session;
// "/": a prompt on the status line for a name pattern (shell wildcards, any letter
// case; a pattern without wildcards finds the names containing it). Enter lists the
// first 800 names of the type that match; Enter on an empty pattern, or Esc, lists
// every name again. Backspace edits. A closed window leaves the list as it was.
void NameFilterCommand(Session& s);
// The prompt's text for what has been typed so far: "Names like: h1*_".
std::string NameFilterPrompt(const std::string& typed);
}  // namespace zv
