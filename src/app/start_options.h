// SPDX-License-Identifier: MIT
#pragma once
// The arguments of the browser (the commands for scripts have their own): which
// display, the dialogs' colours, or help and version. The colours may also come from
// the environment (ZORVANE_COLOURS); an argument wins over it.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/colour_scheme.h"

namespace zv {

struct StartOptions {
    std::string_view display;  // "--window", "--terminal", or "" for the usual choice
    ColourScheme colours = ColourScheme::Standard;
    bool help = false;
    bool version = false;
};

// The options of `args` (the program's name left out), with `colourVariable` the
// value of ZORVANE_COLOURS (null when unset). Nothing, with the reason in *why, for
// arguments it does not take.
std::optional<StartOptions> ReadStartOptions(std::span<char* const> args, const char* colourVariable,
                                             std::string* why);

}  // namespace zv
