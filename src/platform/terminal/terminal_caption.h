// SPDX-License-Identifier: MIT
#pragma once
// The caption of a picture (platform/picture_marks.h) in the terminal: its lines in
// the rows below the picture, which is made smaller to leave them free, wrapped to
// the window's width between the phrases that two blanks part.
#include <string>
#include <vector>

#include "platform/terminal/terminal_colours.h"

namespace zv {

// The rows the caption takes at `width` columns, each line wrapped: between phrases
// where it can, between words where it must, cut where a word is wider still.
std::vector<std::string> WrapCaption(const std::vector<std::string>& lines, int width);

// Draws the caption, wrapped, into stdscr from row `top`, every row from column `left`
// or further left where the widest would not fit: the first line of the caption in
// white, the rest in light gray, on black. Takes as many rows as WrapCaption gives;
// the caller keeps them free.
void DrawCaption(const std::vector<std::string>& lines, int top, int left, int width,
                 const TerminalColours& colours);

}  // namespace zv
