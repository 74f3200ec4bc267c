// SPDX-License-Identifier: MIT
#include "platform/quiet_thread.h"

#include <pthread.h>
#include <signal.h>

#include <utility>

namespace zv {

std::thread StartQuietThread(std::function<void()> work) {
    // A new thread starts with its creator's mask: everything is held for the moment
    // it is made, and the creator's own mask comes back at once.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    std::thread thread(std::move(work));
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
}

}  // namespace zv
