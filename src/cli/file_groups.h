#pragma once
// The files of a convert, in groups to be converted one after another on one worker.
//
// Files convert in any order on the workers, which is safe as long as no two of them
// touch the same file. Two that do (a.bmp and a.tga both written as a.bsv; A.BMP and
// a.bmp, whose outputs differ only in letter case; a file read by one and written by
// another) are put in one group, in the order they were named, so the result is the
// one a single run over them in that order gives.
#include <cstddef>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace zv {

struct NamedFile;

// The name each file's output is written under (in the file's folder, or --out), as
// F6, F7 and F8 name it.
std::vector<std::string> OutputNames(const std::vector<NamedFile>& files, const ConvertArguments& request);

// `outputs` as OutputNames gives them.
std::vector<std::vector<std::size_t>> GroupFilesSharingNames(const std::vector<NamedFile>& files,
                                                             const std::vector<std::string>& outputs,
                                                             const ConvertArguments& request);

}  // namespace zv
