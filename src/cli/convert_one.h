// SPDX-License-Identifier: MIT
#pragma once
// One file of `zorvane convert`: read by the browser's reader of its type, made gray
// and reduced as F7 and F8 make their copies, written as F6 writes its target.
#include <string>

#include "cli/command_line.h"

namespace zv {

struct Session;

struct NamedFile;

// Converts the file; returns "" when its output is written, else the reason it is not
// (then nothing of it is left on disk).
std::string ConvertOne(Session& s, const NamedFile& file, const ConvertArguments& request);

}  // namespace zv
