// SPDX-License-Identifier: MIT
#pragma once
// The files of one worker (of a convert, or of the browser's batch) whose outputs wait
// to be put in place. The worker's file services group its replaces (GroupedReplaces
// in platform/files.h): an output that replaces an existing file is synced and renamed
// together with others, and until then its file is not done, nor known to be written. A failure found when
// they are settled names the output it concerns; no output name is ever twice among the waiting files, so the
// name tells whose failure it is.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/service_error.h"

namespace zv {

struct Machine;

struct WaitingFile {
    std::size_t index;   // of the file in its run (the command line, the tagged files)
    std::string output;  // the name its output was written under
};

struct WaitingOutputs {
    std::vector<WaitingFile> files;
};

// Whether a waiting file has this output name, in any letter case (as the file
// services compare the names of waiting replaces).
bool HoldsOutput(const WaitingOutputs& w, std::string_view output);

struct SettledFile {
    std::size_t index;
    std::optional<ServiceError> failure;  // none: its output is in place
};

struct SettledOutputs {
    std::vector<SettledFile> files;  // every waiting file, in the order they were added
    // Failures naming no waiting file: reported under their own names all the same.
    std::vector<ServiceError> others;
};

// Puts the machine's waiting replaces in place and tells for every waiting file
// whether its output is now there; none waits afterwards.
SettledOutputs SettleOutputs(Machine& m, WaitingOutputs& w);

}  // namespace zv
