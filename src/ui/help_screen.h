// SPDX-License-Identifier: MIT
#pragma once
// The help screen of F1: the browser's frame over the whole screen with two columns
// of keys and what they do, and notes along the bottom.
#include <string>
#include <vector>

namespace zv {

struct Session;

struct HelpEntry {
    std::string keys;     // "" makes the entry a heading
    std::string meaning;  // the heading's text, or what the keys do
};

struct HelpPage {
    std::vector<HelpEntry> left, right;  // each drawn down its column, one entry a row
    std::vector<std::string> notes;      // full-width lines below the columns
};

// The rows the columns and the notes share: what a page can hold.
inline constexpr int kHelpRows = 22;

// Draws the page on the text screen (entries past the screen's room are left out)
// and "Any key returns" on the status line.
void DrawHelpScreen(Session& s, const HelpPage& page);

}  // namespace zv
