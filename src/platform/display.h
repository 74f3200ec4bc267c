// SPDX-License-Identifier: MIT
#pragma once
// A display presents the machine's screen model (text or graphics) and supplies keys.
// It decides nothing about time: when to present and how often to ask for input is
// the pacer's (pacer.h), which every poll goes through. A display does what it is
// told, when it is told:
//  - Present(machine) shows the model now, whole. It returns false, presenting
//    nothing, only while the display has not finished sending the last frame (a
//    terminal still taking a picture); the pacer asks again later, and after a Flush
//    a present is always taken.
//  - NeedsPresent() is true when the display needs the model again though it did not
//    change (a window exposed or resized, a terminal resized or continued after a
//    stop); the next poll presents it.
//  - Flush() sends everything presented so far and answers the window system, and
//    may block until the output is taken. It is called before every wait.
//  - PollInput(waitMs) returns one key string ("" when none came) and waits at most
//    waitMs for one: 0 looks and returns at once; kWaitForInput (console.h) waits
//    without any timer until input or a signal arrives. A wait ends as soon as input
//    arrives, and may end early with "" for work of the display's own (a resize).
//    Each key given to the display is returned once, in the order given.
//  - Due() is when something of the display's own falls due (an Esc held back to
//    see whether a digit follows, the bell's device to be closed): a wait is ended
//    then, by the pacer's limit.
//  - Rates() is how often the display can usefully present and look at input.
//  - Beep() is called when the program rings the bell.
//  - Shutdown() gives the terminal or window back; it is called last, and a second
//    call does nothing. After it a poll returns "" at once.
//  - CloseRequested() is true once the user has closed the display's window. The
//    command loop then ends at its next turn as after Esc and Y, without the prompt,
//    and a batch stops after the file it is on. A display without a window never asks.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace zv {

struct Machine;

struct PaceRates {
    std::chrono::microseconds frame;       // a changing model is presented at most this often
    std::chrono::microseconds inputEvery;  // polls that do not wait look at input at most this often
    // Of a run of polls that do not wait, the first and every this-many-th after it
    // are looked at (the clock read); the others return "" at once.
    std::uint32_t busyPollStep;
};

// A screen someone watches: about 60 presents a second, which the eye cannot tell
// from more, and input looked at about once a millisecond while drawing (the
// window's event queue costs some 4 µs a look). A drawing loop polls before every
// pixel, tens of millions a second, and a clock read costs more than a pixel: 64
// pixels take about a microsecond, far within a frame or a look at the input.
inline constexpr PaceRates kScreenRates{std::chrono::milliseconds(16), std::chrono::milliseconds(1), 64};
// A display that costs nothing to present or ask: every poll presents a change and
// asks for input, so a script of keys is counted in polls.
inline constexpr PaceRates kEveryPoll{std::chrono::microseconds(0), std::chrono::microseconds(0), 1};

class Display {
   public:
    using Clock = std::chrono::steady_clock;

    virtual ~Display() = default;
    virtual bool Present(const Machine& machine) = 0;
    virtual bool NeedsPresent() const { return false; }
    virtual void Flush() {}
    virtual std::string PollInput(int waitMs) = 0;
    virtual std::optional<Clock::time_point> Due() const { return std::nullopt; }
    virtual PaceRates Rates() const { return kScreenRates; }
    virtual void Beep() = 0;
    virtual void Shutdown() {}
    virtual bool CloseRequested() const { return false; }
};

}  // namespace zv
