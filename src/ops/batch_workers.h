// SPDX-License-Identifier: MIT
#pragma once
// The tagged files of a batch conversion, converted on worker threads while the UI
// thread shows them (ops/batch_results.h).
//
// Each worker converts a file as F6 converts it on the browser's own session, on a
// session of its own made fresh for each file (ops/parallel_files.h), with a display
// that shows nothing, answers a refusal's key wait at once and reports the worker's
// status line at its frames. Files that share a name in any letter case are one
// group, converted in page order on one worker (ops/file_groups.h). Outputs that
// replace existing files are synced and renamed in groups on each worker, and such a
// file is finished only when its output is in place, or has failed to get there
// (ops/waiting_outputs.h). A full disk stops the batch at once: every file after it
// would fail the same way.
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ops/file_groups.h"

namespace zv {

class BatchResults;

struct BatchJob {
    std::filesystem::path folder;    // where the files are, and their outputs go
    std::string fileType;            // the type listed: every file's source type
    std::string saveType;            // the target
    std::vector<std::string> names;  // the files, in page order
};

// Starts the workers on a thread of their own and returns at once; every file of
// the job is finished in `results` by the time Join returns.
class BatchWorkers {
   public:
    BatchWorkers(BatchJob job, BatchResults& results);
    // Joins: the files under way are finished first.
    ~BatchWorkers();
    BatchWorkers(const BatchWorkers&) = delete;
    BatchWorkers& operator=(const BatchWorkers&) = delete;
    void Join();

   private:
    BatchJob job_;
    FileGroups groups_;
    BatchResults& results_;
    std::thread thread_;
};

}  // namespace zv
