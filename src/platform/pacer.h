// SPDX-License-Identifier: MIT
#pragma once
// The one place that decides when a display presents and when it is asked for input.
// Every display is polled through here (PollKey, PresentFrame); a display itself only
// presents, reads input for as long as it is told, and flushes (display.h).
//
// A poll of a display:
//  - presents the model when it has changed since the last present (or the display
//    asks for it again: exposed, resized, continued after a stop), at most once a
//    frame of the display's rates while the polls do not wait, and always before a
//    wait;
//  - while the polls do not wait (a drawing loop, a screen that keeps changing), reads
//    the clock only at every rates' busy-poll step, and asks the display for input at
//    most once in the rates' input interval, answering "" in between: a per-pixel poll
//    costs a count and no system call;
//  - before a wait, flushes what was presented and lets the display wait as long as
//    the poll may, ended early only at what the display says is due (an Esc held
//    back for its digit, the bell's device to be closed). A wait without limit stays
//    one: an idle program sleeps with no timer at all.
// The clock is given, so tests drive the pace without waiting.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/display.h"

namespace zv {

struct Machine;

class Pacer {
   public:
    using Clock = Display::Clock;
    using Now = std::function<Clock::time_point()>;

    Pacer() : Pacer(Clock::now) {}
    explicit Pacer(Now now) : now_(std::move(now)) {}

    // One poll of `display` for `machine`, allowed to wait up to waitMs (0: not at
    // all; kWaitForInput: without limit). Returns one key string or "".
    std::string Poll(Display& display, const Machine& machine, int waitMs);
    // Presents the model now, whatever the rate, and flushes it: for work that reads
    // no keys (frames.h) and for a first screen that must be seen.
    void PresentNow(Display& display, const Machine& machine);

   private:
    // Presents if the display takes a frame now; remembers what it showed.
    bool Present(Display& display, const Machine& machine, Clock::time_point now);
    // A display polled for the first time starts afresh: nothing of it is presented.
    void Follow(const Display& display);

    Now now_;
    const Display* display_ = nullptr;
    bool everPresented_ = false;
    std::uint64_t presented_ = 0;  // Machine::changes at the last present
    Clock::time_point lastPresent_{};
    Clock::time_point lastInput_{};
    std::uint32_t busyPolls_ = 0;  // polls without a wait since the last one looked at
};

}  // namespace zv
