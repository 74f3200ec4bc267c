#pragma once
// The open files of a machine, behind OpenFiles.
#include <cstdint>
#include <optional>

#include "platform/file_io.h"

namespace zv {

struct OpenFilesImpl {
    // The binary file: either an existing file being read or a new one being built.
    std::optional<FileReader> binaryIn;
    std::optional<FileWriter> binaryOut;
    std::int64_t lastPosition = 0;  // of the binary file, numbered from 1 (0: none yet)
    std::optional<FileReader> textIn;
    std::optional<FileWriter> textOut;
};

}  // namespace zv
