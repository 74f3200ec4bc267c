// SPDX-License-Identifier: MIT
#pragma once
// The commands for scripts: `zorvane info FILE...` and `zorvane convert ... FILE...`.
// They run the browser's own procedures, without its screen, on every core.
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Whether the first argument names a command for scripts.
bool IsScriptCommand(std::string_view name);

// Runs the command `name` with the arguments after it; returns the exit status: 0
// when every file was done, 1 when any failed (the others are still done), 2 for
// arguments the command does not take.
int RunScriptCommand(std::string_view name, const std::vector<std::string>& args);

// The lines `zorvane --help` gives the commands.
extern const char* const kScriptCommandsHelp;

}  // namespace zv
