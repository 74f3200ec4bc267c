// SPDX-License-Identifier: MIT
#include "platform/pacer.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/machine.h"

namespace zv {

// Paces one display at a time: a poll first follows the display, then compares the machine's
// change counter with the one last shown, presents if they differ, and reads input. Switching to
// another display resets the shared state, so its first frame counts as stale. Polls that may wait
// skip the rate limits.
void Pacer::Follow(const Display& display) {
    if (display_ == &display) return;
    display_ = &display;
    everPresented_ = false;
    lastPresent_ = {};
    lastInput_ = {};
    busyPolls_ = 0;
}

bool Pacer::Present(Display& display, const Machine& machine, Clock::time_point now) {
    if (!display.Present(machine)) return false;  // the display is still sending the last frame
    everPresented_ = true;
    presented_ = machine.changes;
    lastPresent_ = now;
    return true;
}

std::string Pacer::Poll(Display& display, const Machine& machine, int waitMs) {
    Follow(display);
    const PaceRates rates = display.Rates();
    const bool waits = waitMs != 0;
    if (waits) {
        busyPolls_ = 0;
    } else if (busyPolls_ != 0 && busyPolls_ < rates.busyPollStep) {
        // With a step of 4, polls 1, 5 and 9 go on to the clock and the three between return here.
        ++busyPolls_;
        return "";
    } else {
        busyPolls_ = 1;
    }
    const Clock::time_point now = now_();
    const bool stale = !everPresented_ || machine.changes != presented_ || display.NeedsPresent();
    if (stale && waits) {
        // A frame refused, for the last is still going out: that goes out first.
        if (!Present(display, machine, now)) {
            display.Flush();
            Present(display, machine, now);
        }
    } else if (stale && now - lastPresent_ >= rates.frame) {
        // A frame held back by the rate or refused leaves presented_ unchanged, so a later poll
        // still finds it stale.
        Present(display, machine, now);
    }
    if (!waits) {
        if (now - lastInput_ < rates.inputEvery) return "";
        lastInput_ = now;
        return display.PollInput(0);
    }
    display.Flush();
    // A waiting poll counts as an input read too, so a poll without a wait soon after it returns
    // "".
    lastInput_ = now;
    int wait = waitMs;
    if (const auto due = display.Due()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*due - now).count();
        // A millisecond more, so the wait ends past the time rather than just before it.
        wait = static_cast<int>(std::clamp<long long>(left + 1, 0, wait));
    }
    return display.PollInput(wait);
}

void Pacer::PresentNow(Display& display, const Machine& machine) {
    Follow(display);
    const Clock::time_point now = now_();
    if (!Present(display, machine, now)) {
        display.Flush();
        Present(display, machine, now);
    }
    display.Flush();
}

}  // namespace zv
