// SPDX-License-Identifier: MIT
#pragma once
// What the workers of a batch conversion tell the UI thread, file by file.
//
// The workers convert the tagged files in any order; the UI thread walks them in page
// order and shows each as its turn comes: the cursor on it, its status while it is
// worked, and a refusal's or a failure's message with its key wait. So each file has
// a slot here that its worker fills once, when the file is done (its output in place,
// or known never to be), and a progress line it may update meanwhile. The slots sit
// behind one mutex: a worker touches them once a file and once a frame, the UI thread
// once a file and while it waits.
//
// The UI thread also steers the workers: Stop (Esc at a message, a closed window, a
// full disk) lets no further file begin, and Hold keeps them from beginning one while
// a message waits for its key, as the batch on one thread stood still there.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/service_error.h"

namespace zv {

struct FileOutcome {
    enum class Kind {
        Converted,  // its output is in place
        Refused,    // its reader refused it: refusalText says why
        Failed,     // a file service failed for it: failures
        Skipped,    // never begun, or ended by the batch's end
    };
    Kind kind = Kind::Skipped;
    std::string status;                  // the worker's status message when it ended (60 cells)
    std::int16_t percent = 0;            // and its progress figure
    std::string refusalText;             // UTF-8, whole
    std::vector<ServiceError> failures;  // usually one; more when a settle names others
};

// A file while it is worked: what its worker's status line showed at its last frame.
struct FileProgress {
    bool reported = false;
    std::string status;
    std::int16_t percent = 0;
};

class BatchResults {
   public:
    using Clock = std::chrono::steady_clock;
    explicit BatchResults(std::size_t files);

    // Workers.
    void Report(std::size_t file, const std::string& status, std::int16_t percent);
    void Finish(std::size_t file, FileOutcome outcome);
    // Every file not finished by now is skipped: the workers have all ended.
    void EndAll();
    // Whether a worker may begin a file: waits while held, false once stopped.
    bool MayBegin();

    // The UI thread.
    // The outcome of `file` once there is one, waiting for it until `until` at most.
    std::optional<FileOutcome> Await(std::size_t file, Clock::time_point until);
    FileProgress ProgressOf(std::size_t file) const;
    // How many files were converted, of those finished so far.
    int Converted() const;
    void Hold(bool held);

    // Either side: no file begins after it. A worker stops the batch only on a full
    // disk, and says so.
    void Stop();
    void StopForFullDisk();
    bool stoppedForFullDisk() const;
    const std::atomic<bool>& stopped() const { return stopped_; }

   private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::optional<FileOutcome>> outcomes_;
    std::vector<FileProgress> progress_;
    bool ended_ = false;
    bool held_ = false;
    bool fullDisk_ = false;
    std::atomic<bool> stopped_{false};
};

}  // namespace zv
