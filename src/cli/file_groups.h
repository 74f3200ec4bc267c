#pragma once
// The files of a convert, in groups to be converted one after another on one worker.
//
// Files convert in any order on the workers, which is safe as long as no two of them
// touch the same file. Two that do (a.bmp and a.tga both written as a.bsv; A.BMP and
// a.bmp, whose outputs differ only in letter case; a file read by one and written by
// another) are put in one group, in the order they were named, so the result is the
// one a single run over them in that order gives.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace zv {

struct NamedFile;

// The name each file's output is written under (in the file's folder, or --out), as
// F6, F7 and F8 name it.
std::vector<std::string> OutputNames(const std::vector<NamedFile>& files, const ConvertArguments& request);

// For each file, why it is not converted because an earlier file of the run writes the
// same output ("o/x.tga is written by a/x.bmp in this run"), or "" when its output is
// its own. Names are compared exactly, as outputs are written. `outArgument` is
// --out as it was given, for the text.
std::vector<std::string> OutputsWrittenTwice(const std::vector<NamedFile>& files,
                                             const std::vector<std::string>& outputs,
                                             const ConvertArguments& request,
                                             const std::optional<std::string>& outArgument);

// `outputs` as OutputNames gives them.
std::vector<std::vector<std::size_t>> GroupFilesSharingNames(const std::vector<NamedFile>& files,
                                                             const std::vector<std::string>& outputs,
                                                             const ConvertArguments& request);

}  // namespace zv
