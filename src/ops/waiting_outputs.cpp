// SPDX-License-Identifier: MIT
#include "ops/waiting_outputs.h"

#include <utility>

#include "platform/file_names.h"
#include "platform/files.h"

namespace zv {

bool HoldsOutput(const WaitingOutputs& w, std::string_view output) {
    for (const WaitingFile& f : w.files) {
        if (EqualIgnoringCase(f.output, output)) return true;
    }
    return false;
}

SettledOutputs SettleOutputs(Machine& m, WaitingOutputs& w) {
    SettledOutputs settled;
    settled.files.reserve(w.files.size());
    // Every file starts out without a failure, in the order of w.files, so the same i names one
    // file in both lists below.
    for (const WaitingFile& f : w.files) settled.files.push_back({f.index, std::nullopt});
    for (ServiceError& e : SettleReplaces(m)) {
        bool found = false;
        for (std::size_t i = 0; i < w.files.size() && !found; ++i) {
            if (!EqualIgnoringCase(w.files[i].output, e.fileName())) continue;
            // A second failure under the same name replaces the first.
            settled.files[i].failure = e;
            found = true;
        }
        if (!found) settled.others.push_back(std::move(e));
    }
    // Cleared only now, since the matching above needs the names; HoldsOutput then finds none of
    // them.
    w.files.clear();
    return settled;
}

}  // namespace zv
