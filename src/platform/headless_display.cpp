// SPDX-License-Identifier: MIT
#include "platform/headless_display.h"

#include <cstdio>
#include <cstdlib>

#include "platform/machine.h"

namespace zv {

// Feeds scripted keys to a program that presents, then polls. Present keeps only the machine's
// address, so that machine must still exist when PollInput hands it to the virtual Poll. Poll
// takes at most one key from the queue's front.
void HeadlessDisplay::AddKey(std::string key, std::uint64_t atPoll) {
    script_.push_back({std::move(key), atPoll});
}

void HeadlessDisplay::AddKeys(std::initializer_list<std::string> keys) {
    for (const std::string& key : keys) AddKey(key);
}

bool HeadlessDisplay::Present(const Machine& machine) {
    ++presents;
    presentedChanges = machine.changes;
    machine_ = &machine;
    return true;
}

std::string HeadlessDisplay::PollInput(int waitMs) {
    if (machine_ == nullptr) {
        std::fputs("HeadlessDisplay: polled before anything was presented\n", stderr);
        std::abort();
    }
    return Poll(*machine_, waitMs);
}

std::string HeadlessDisplay::Poll(const Machine&, int waitMs) {
    ++polls;
    lastWaitMs = waitMs;
    if (waitMs != 0) ++waitingPolls;
    if (!script_.empty()) {
        idle_ = 0;
        // Only the front key is tested: one held until poll 5 also holds back those queued behind
        // it, and such polls never count as idle.
        if (script_.front().atPoll > polls) return "";
        std::string key = std::move(script_.front().key);
        script_.pop_front();
        return key;
    }
    // With idleLimit 2, two empty polls return "" and the third exits, reporting 2.
    if (++idle_ > idleLimit) {
        std::fprintf(stderr, "HeadlessDisplay: %llu polls without a scripted key; the test is missing keys\n",
                     static_cast<unsigned long long>(idle_ - 1));
        std::exit(3);
    }
    return "";
}

}  // namespace zv
