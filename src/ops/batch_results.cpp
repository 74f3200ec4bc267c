// SPDX-License-Identifier: MIT
#include "ops/batch_results.h"

#include <utility>

namespace zv {

// Passes outcomes and progress from the workers to the waiting thread, and hold and stop orders
// back. One condition variable serves both kinds of waiter, so each change that can end a wait
// notifies all of them. File numbers index the slots, sized once here, without a range check.
BatchResults::BatchResults(std::size_t files) : outcomes_(files), progress_(files) {}

void BatchResults::Report(std::size_t file, const std::string& status, std::int16_t percent) {
    const std::lock_guard lock(mutex_);
    progress_[file] = {true, status, percent};
}

void BatchResults::Finish(std::size_t file, FileOutcome outcome) {
    {
        const std::lock_guard lock(mutex_);
        outcomes_[file] = std::move(outcome);
    }
    changed_.notify_all();
}

void BatchResults::EndAll() {
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
    }
    changed_.notify_all();
}

bool BatchResults::MayBegin() {
    std::unique_lock lock(mutex_);
    // A stop ends the wait even while held, so no worker stays asleep here.
    changed_.wait(lock, [&] { return !held_ || stopped_.load(); });
    return !stopped_.load();
}

std::optional<FileOutcome> BatchResults::Await(std::size_t file, Clock::time_point until) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, until, [&] { return outcomes_[file].has_value() || ended_; });
    // Looked at before ended_, so a finished file keeps its real outcome after EndAll. It is
    // copied, as Converted still counts the slot.
    if (outcomes_[file]) return outcomes_[file];
    if (ended_) return FileOutcome{};
    return std::nullopt;
}

FileProgress BatchResults::ProgressOf(std::size_t file) const {
    const std::lock_guard lock(mutex_);
    return progress_[file];
}

int BatchResults::Converted() const {
    const std::lock_guard lock(mutex_);
    int converted = 0;
    for (const std::optional<FileOutcome>& o : outcomes_)
        if (o && o->kind == FileOutcome::Kind::Converted) ++converted;
    return converted;
}

void BatchResults::Hold(bool held) {
    {
        const std::lock_guard lock(mutex_);
        held_ = held;
    }
    changed_.notify_all();
}

void BatchResults::Stop() {
    {
        const std::lock_guard lock(mutex_);
        // Atomic for readers of stopped() that take no lock; set under the mutex so that a worker
        // about to sleep cannot miss the wake.
        stopped_.store(true);
    }
    changed_.notify_all();
}

void BatchResults::StopForFullDisk() {
    {
        const std::lock_guard lock(mutex_);
        fullDisk_ = true;
    }
    // Called after the lock is released, since Stop takes the same mutex.
    Stop();
}

bool BatchResults::stoppedForFullDisk() const {
    const std::lock_guard lock(mutex_);
    return fullDisk_;
}

}  // namespace zv
