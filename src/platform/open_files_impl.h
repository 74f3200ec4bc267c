// SPDX-License-Identifier: MIT
#pragma once
// The open files of a machine, behind OpenFiles.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/file_io.h"
#include "platform/service_error.h"

namespace zv {

struct Machine;

// The existing file a name stands for (trailing blanks dropped, letter case resolved
// as ResolveName does), opened for reading; "File not found" when there is none.
FileReader OpenExisting(Machine& m, std::string_view name);
// A writer for the file a name stands for (resolved as ResolveOutputName does).
FileWriter StartWriting(Machine& m, std::string_view name);

struct OpenFilesImpl {
    // The binary file: either an existing file being read or a new one being built.
    std::optional<FileReader> binaryIn;
    std::optional<FileWriter> binaryOut;
    std::int64_t lastPosition = 0;  // of the binary file, numbered from 1 (0: none yet)
    std::optional<FileReader> textIn;
    std::optional<FileWriter> textOut;
    // Replaces completed and waiting for their sync and rename (see GroupedReplaces).
    bool groupReplaces = false;
    std::vector<FileWriter> waiting;
    std::uint64_t waited = 0;  // writes ever put to wait (WaitedReplaces)
    // The failures of settled replaces not yet taken by SettleReplaces, each file's
    // own: a group settled because it was full, or because a name was opened again,
    // must not lose what went wrong with the files in it.
    std::vector<ServiceError> settleFailures;
};

// Settles the waiting replaces first when one of them has `name` in any letter case,
// so that a name is never opened while its new content waits to be put in place.
void SettleIfWaiting(Machine& m, std::string_view name);

}  // namespace zv
