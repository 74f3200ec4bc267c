// SPDX-License-Identifier: MIT
#pragma once
// Which terminal description the display runs on and what colours it shows there:
// the terminal's own description where it has the colours the terminal shows, else a
// description that has them. Kept apart from the display because it changes with the
// terminals met, not with how the screen is drawn.
#include <optional>
#include <string>

#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_terminfo.h"

namespace zv {

// `given` where the caller gave it, else the environment variable `name` ("" unset).
std::string FromEnvironment(const std::optional<std::string>& given, const char* name);

// Takes the user's locale and says whether the terminal shows Unicode (UTF-8).
// Told that it does whatever the locale says, the characters are UTF-8 all the same.
bool UseLocale(std::optional<bool> unicode);

// What tells the colours a terminal shows, besides its own description.
struct ColourWitnesses {
    std::string colourTerm;       // the COLORTERM announcement
    int environmentColours = 8;   // the most chafa's database finds (1 << 24: 24-bit colour)
    bool answeredDirect = false;  // the terminal itself said it shows 24-bit colour
};

// The description to start the terminal library with, for the terminal type `term`
// (its own description `own`): the richest colour any witness gives.
std::string ChooseType(const std::string& term, const TerminfoEntry& own, const ColourWitnesses& witnesses,
                       int fd);

// The colours of the started screen's description.
TerminalColours ProbeColours();

}  // namespace zv
