// SPDX-License-Identifier: MIT
#pragma once
// The dispatch table of the command loop: every row's key test and further
// condition, in the fixed order in which a turn makes them.
#include <span>

namespace zv {
struct Session;

// What a row's command leaves to the rest of the turn.
enum class AfterCommand {
    NextRow,  // the following rows are tested, on lastKey as the command left it
    EndTurn,  // the turn ends here
    Quit,     // the loop ends
};

struct CommandRow {
    const char* what;                   // for reading the table
    bool (*applies)(const Session& s);  // the key test and the further condition
    AfterCommand (*run)(Session& s);
};

std::span<const CommandRow> CommandTable();

}  // namespace zv
