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

// The description to start the terminal library with, for the terminal type `term`
// (its own description `own`), the COLORTERM announcement and the most colours chafa's
// database finds for the environment (1 << 24 for 24-bit colour).
std::string ChooseType(const std::string& term, const TerminfoEntry& own, const std::string& colourTerm,
                       int environmentColours, int fd);

// The colours of the started screen's description.
TerminalColours ProbeColours();

}  // namespace zv
