// SPDX-License-Identifier: MIT
#include "app/display_choice.h"

namespace zv {

// The order of the tests decides: --terminal wins even over windowProgram, and with neither
// terminal nor display server Terminal remains.
DisplayKind ChooseDisplay(std::string_view option, const StartingPoint& at) {
    if (option == "--terminal") return DisplayKind::Terminal;
    if (option == "--window" || at.windowProgram) return DisplayKind::Window;
    if (!at.hasTerminal && at.hasDisplayServer) return DisplayKind::Window;
    return DisplayKind::Terminal;
}

}  // namespace zv
