// SPDX-License-Identifier: MIT
#include "ops/stop_signals.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/quiet_thread.h"
#include "platform/unfinished_files.h"

namespace zv {
namespace {

// How long the waiting thread sleeps at most before it looks whether the run has
// ended: the end is told by a flag, and the eventfd only wakes it sooner, so a wake
// that cannot be written (or is lost) costs this much and never a hang.
constexpr int kLookMs = 100;

}  // namespace

StopSignals::StopSignals(std::function<void()> onSignal, bool throughHandler)
    : onSignal_(std::move(onSignal)), throughHandler_(throughHandler) {
    sigemptyset(&held_);
    // A signal the program was started to ignore (HUP under nohup) stays ignored.
    for (int sig : kEndingSignals) {
        struct sigaction current {};
        if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaddset(&held_, sig);
    }
    pthread_sigmask(SIG_BLOCK, &held_, &previous_);
    signalFd_ = signalfd(-1, &held_, SFD_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_CLOEXEC);
    if (signalFd_ < 0 || wakeFd_ < 0) return;  // the signals stay held: they end the run afterwards
    // The waiting thread takes no signal itself (a stop, a resize are the main
    // thread's); it reads the held ones from the signalfd.
    waiter_ = StartQuietThread([this] {
        pollfd fds[2] = {{signalFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        while (!ending_.load()) {
            if (poll(fds, 2, kLookMs) <= 0 || !(fds[0].revents & POLLIN)) continue;
            signalfd_siginfo info{};
            if (read(signalFd_, &info, sizeof info) == sizeof info) {
                received_.store(static_cast<int>(info.ssi_signo));
                // Through the handler, the signal is left pending as it came, held in
                // every thread until EndRun: the display's continue handler asks
                // whether one waits (a shell's kill of a stopped job) before it takes
                // the terminal again.
                if (throughHandler_) kill(getpid(), static_cast<int>(info.ssi_signo));
                onSignal_();
                return;
            }
        }
    });
}

StopSignals::~StopSignals() {
    if (!ended_) EndRun();
}

void StopSignals::EndRun() {
    if (ended_) return;
    ended_ = true;
    if (waiter_.joinable()) {
        ending_.store(true);
        const std::uint64_t one = 1;
        // Only a hurry: a failed write leaves the thread to see `ending_` itself.
        while (write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
        }
        waiter_.join();
    }
    if (signalFd_ >= 0) close(signalFd_);
    if (wakeFd_ >= 0) close(wakeFd_);
    // A signal that came while the waiting thread was gone (or could not start) is
    // still pending: it is delivered when the mask is given back, and ends the run.
    const int sig = received_.load();
    if (sig != 0) {
        std::fflush(nullptr);
        if (!throughHandler_) signal(sig, SIG_DFL);
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, sig);
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        raise(sig);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace zv
