// SPDX-License-Identifier: MIT
#pragma once
// The files of a convert, in groups to be converted one after another on one worker.
//
// Files convert in any order on the workers, which is safe as long as no two of them
// touch the same file. Two that do (a.bmp and a.tga both written as a.bsv; A.BMP and
// a.bmp, whose outputs differ only in letter case; a file read by one and written by
// another) are put in one group, in the order they were named, so the result is the
// one a single run over them in that order gives.
//
// A convert may be named hundreds of thousands of files, so nothing is kept per file
// but its place in the groups: the names are made again where they are needed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/command_line.h"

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

// The files by their place on the command line, group after group.
class FileGroups {
   public:
    std::size_t size() const { return starts_.size() - 1; }
    std::span<const std::uint32_t> operator[](std::size_t group) const {
        return std::span(order_).subspan(starts_[group], starts_[group + 1] - starts_[group]);
    }

   private:
    friend FileGroups GroupFilesSharingNames(const ConvertArguments& request);
    std::vector<std::uint32_t> order_;
    std::vector<std::uint32_t> starts_{0};  // where each group begins in order_, and the end
};

// The groups of request.files, in the order of their first file, each in the order named.
FileGroups GroupFilesSharingNames(const ConvertArguments& request);

}  // namespace zv
