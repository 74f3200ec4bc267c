// SPDX-License-Identifier: MIT
#pragma once
// The signals that end a run (INT, TERM, HUP, QUIT) during a conversion over many
// files on worker threads (`zorvane convert`, the browser's batch). A signal must not
// leave a temporary file behind, nor end a file half written, and a handler that
// removes the unfinished files while workers go on making more cannot promise that;
// so while this object lives the signals are held back in the thread that made it and
// in the workers it starts afterwards, and a thread of its own waits for them. A
// signal calls `onSignal` (on that thread): the workers start no further file and
// finish the ones under way, each of which ends as a whole file or none. Afterwards
// EndRun ends the process by the signal, as it would have ended without the wait:
// by its default action, or through the program's own handler (the display's, which
// gives the terminal back) when `throughHandler`; the signal then stays pending
// meanwhile, as a held-back signal does.
//
// Construct it before the workers start, so that they inherit the held signals.
#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace zv {

class StopSignals {
   public:
    explicit StopSignals(std::function<void()> onSignal, bool throughHandler = false);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that arrived, 0 for none.
    int received() const { return received_.load(); }
    // Stops the waiting thread and gives the signals back; when one arrived, ends the
    // process by it (and does not return).
    void EndRun();

   private:
    std::function<void()> onSignal_;
    bool throughHandler_;
    std::atomic<int> received_{0};
    std::atomic<bool> ending_{false};  // EndRun has begun: the waiting thread is to go
    sigset_t held_{};
    sigset_t previous_{};
    int signalFd_ = -1;
    int wakeFd_ = -1;
    std::thread waiter_;
    bool ended_ = false;
};

}  // namespace zv
