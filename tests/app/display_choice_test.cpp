// SPDX-License-Identifier: MIT
#include "app/display_choice.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// An explicit option wins over everything, even the window program's name. Without one, that name
// means a window even where no display server is found; any other name takes the terminal if there
// is one, then the display server.
TEST(DisplayChoice, OptionsChooseElseTheProgramNameElseWhatThereIs) {
    constexpr auto T = DisplayKind::Terminal, W = DisplayKind::Window;
    struct Case {
        const char* option;
        bool windowProgram, hasTerminal, hasDisplayServer;
        DisplayKind kind;
    };
    const Case kCases[] = {
        {"", false, true, true, T},
        {"", false, true, false, T},
        {"", false, false, true, W},
        {"", false, false, false, T},  // says it needs a terminal
        {"--window", false, true, true, W},
        {"--window", false, true, false, W},
        {"--terminal", false, false, true, T},
        {"--terminal", true, true, true, T},
        {"", true, true, true, W},
        {"", true, true, false, W},
    };
    for (const Case& c : kCases) {
        // The braces fill the surroundings by position, so the three flags must keep this order.
        EXPECT_EQ(ChooseDisplay(c.option, {c.windowProgram, c.hasTerminal, c.hasDisplayServer}), c.kind)
            << c.option << " " << c.windowProgram << c.hasTerminal << c.hasDisplayServer;
    }
}

}  // namespace
}  // namespace zv
