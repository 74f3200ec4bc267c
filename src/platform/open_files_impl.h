#pragma once
// The open files of a machine, behind OpenFiles.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/file_io.h"

namespace zv {

struct Machine;

// The existing file a name stands for (trailing blanks dropped, letter case resolved
// as ResolveName does), opened for reading; "File not found" when there is none.
FileReader OpenExisting(const Machine& m, std::string_view name);
// A writer for the file a name stands for (resolved as ResolveOutputName does).
FileWriter StartWriting(Machine& m, std::string_view name);

struct OpenFilesImpl {
    // The binary file: either an existing file being read or a new one being built.
    std::optional<FileReader> binaryIn;
    std::optional<FileWriter> binaryOut;
    std::int64_t lastPosition = 0;  // of the binary file, numbered from 1 (0: none yet)
    std::optional<FileReader> textIn;
    std::optional<FileWriter> textOut;
};

}  // namespace zv
