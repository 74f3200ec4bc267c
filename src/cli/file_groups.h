// SPDX-License-Identifier: MIT
#pragma once
// The files of a convert, in groups to be converted one after another on one worker
// (ops/file_groups.h), and the files refused for writing an output twice.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/command_line.h"
#include "ops/file_groups.h"

namespace zv {

struct NamedFile;
struct Session;

// The name the file's output is written under (in the file's folder, or --out), as
// F6, F7 and F8 name it. Only the browser's currentName of `scratch` is used.
std::string OutputName(Session& scratch, const NamedFile& file, const ConvertArguments& request);

// The files of the run that are not converted because an earlier file writes the same
// output ("o/x.tga is written by a/x.bmp in this run"), by their place on the command
// line; the others, nearly always all, are not in it. Names are compared exactly, as
// outputs are written. `outArgument` is --out as it was given, for the text.
std::unordered_map<std::uint32_t, std::string> OutputsWrittenTwice(
    const ConvertArguments& request, const std::optional<std::string>& outArgument);

// The groups of request.files, in the order of their first file, each in the order named.
FileGroups GroupFilesSharingNames(const ConvertArguments& request);

}  // namespace zv
