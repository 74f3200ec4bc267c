// SPDX-License-Identifier: MIT
#pragma once
// Replies of the terminal to the questions the display asks at start-up, told apart
// from keys in the bytes the terminal sends.
//
// The questions: the kitty graphics query (an APC "ESC _ G ... ESC \" answered the
// same way; left out where a multiplexer would misread it), the cell size in pixels
// (CSI 16 t, answered CSI 6 ; h ; w t), the text area in pixels (CSI 14 t, answered
// CSI 4 ; h ; w t: VTE terminals answer only this one), the number of sixel colour
// registers (CSI ? 1 ; 1 ; 0 S, answered CSI ? 1 ; Ps ; n S), the largest sixel
// picture (CSI ? 2 ; 1 ; 0 S, answered CSI ? 2 ; Ps ; w ; h S), the colour depth
// (a 24-bit background set and read back with DECRQSS, DCS $ q m ST, answered
// DCS 1 $ r ... m ST with the colour as the terminal keeps it: a terminal of 256
// colours keeps the nearest of those; then XTGETTCAP for RGB and Tc, DCS + q ST,
// answered DCS 1 + r ST by a terminal that has them) and last the primary device
// attributes (CSI c, answered CSI ? a ; b ; ... c). Every terminal answers the last
// one, and answers in order, so its reply ends the wait.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

struct TerminalAnswers {
    bool attributes = false;  // the device attributes reply arrived
    bool sixel = false;       // ... and lists attribute 4, sixel graphics
    bool kitty = false;       // the kitty query was answered OK
    int cellWidth = 0;        // pixels, 0 when not told
    int cellHeight = 0;
    int textWidth = 0;  // the text area in pixels, 0 when not told
    int textHeight = 0;
    std::optional<int> colourRegisters;
    int sixelMaxWidth = 0;  // the largest sixel picture, 0 when not told
    int sixelMaxHeight = 0;
    bool directColour = false;  // the terminal kept the 24-bit colour, or has RGB or Tc
};

// The bytes to send for the questions above, with or without the kitty query.
std::string TerminalQuestions(bool kittyQuery = true);

// Takes the complete replies out of `bytes`, noting what they say in `answers`, and
// returns what is left: keys typed meanwhile, in order. A reply cut off at the end
// is kept in `bytes` (and not returned) until more bytes complete it; `bytes` then
// holds only that beginning.
std::string TakeReplies(std::string& bytes, TerminalAnswers& answers);

// The characters typed among `bytes` (UTF-8), leaving out escape sequences: keys
// typed before the screen is up count as their characters, and special keys typed
// then are dropped.
std::u32string TypedCharacters(std::string_view bytes);

}  // namespace zv
