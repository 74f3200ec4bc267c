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
// white, the rest in light gray, on black. Takes the rows WrapCaption gives, at most
// `maxRows`; the caller keeps them free.
void DrawCaption(const std::vector<std::string>& lines, int top, int left, int width, int maxRows,
                 const TerminalColours& colours);

// The same rows as bytes written past the terminal library, whole rows from the first
// column, for a screen whose picture was also written past it (sixel, kitty): after
// such a picture the library's idea of the cursor is wrong, so text it would send
// during the picture could land in the wrong place. The display repaints the whole
// screen when the picture ends, which takes these rows away.
std::string CaptionBytes(const std::vector<std::string>& lines, int top, int left, int width, int maxRows);

}  // namespace zv
