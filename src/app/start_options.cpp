// SPDX-License-Identifier: MIT
#include "app/start_options.h"

namespace zv {

// Sorts the arguments into a StartOptions in one pass, then settles the colour scheme from the
// argument or, failing that, the variable. The display is a view into args, so those strings must
// outlive the result. --help does not end the pass: an unknown argument after it still gives
// nothing.
std::optional<StartOptions> ReadStartOptions(std::span<char* const> args, const char* colourVariable,
                                             std::string* why) {
    StartOptions o;
    std::optional<std::string_view> colours;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--help") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--window" || a == "--terminal") {
            if (!o.display.empty() && o.display != a) {
                *why = "--window and --terminal exclude each other";
                return std::nullopt;
            }
            o.display = a;
        } else if (a == "--colours" && i + 1 < args.size()) {
            // A "--colours" at the very end has no value to take and falls through to the unknown
            // argument.
            colours = args[++i];
        } else if (a.starts_with("--colours=")) {
            colours = a.substr(10);
        } else {
            *why = "unknown argument \"" + std::string(a) + "\"";
            return std::nullopt;
        }
    }
    // Noted before the variable may fill colours, so the message below names the right source.
    const bool fromArgument = colours.has_value();
    if (!fromArgument && colourVariable != nullptr && *colourVariable != '\0') colours = colourVariable;
    if (colours) {
        const std::optional<ColourScheme> scheme = ColourSchemeNamed(*colours);
        if (!scheme) {
            *why = std::string(fromArgument ? "--colours" : "ZORVANE_COLOURS") +
                   " takes standard or readable, not \"" + std::string(*colours) + "\"";
            return std::nullopt;
        }
        o.colours = *scheme;
    }
    return o;
}

}  // namespace zv
