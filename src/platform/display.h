#pragma once
// A display presents the machine's screen model (text or graphics) and supplies keys.
//
// Call contract, as the machine layer uses it:
//  - Poll(machine, waitMs) is called by PollKey for every poll. The display presents
//    the model when it has changed since it was last presented and enough time has
//    passed for the display's rate, and always before it waits. It then returns one
//    key string ("" when none is waiting) and may wait up to waitMs for input;
//    waitMs is 0 while the model is changing and in the polls of a drawing loop, so
//    drawing is never slowed, and kWaitForInput (the largest int, console.h) when the
//    program can only be waiting for a key: the display then waits until input
//    arrives, or until something of its own needs doing (a resize), with no timer,
//    and may return "" then.
//  - Beep() is called when the program rings the bell.
//  - Flush(machine) presents the model now, whatever the rate.
//  - Shutdown() gives the terminal or window back; it is called once, last.
//  - CloseRequested() is true once the user has closed the display's window. The
//    command loop then ends at its next turn as after Esc and Y, without the prompt,
//    and a batch stops after the file it is on. A display without a window never asks.
#include <string>

namespace zv {

struct Machine;

class Display {
   public:
    virtual ~Display() = default;
    virtual std::string Poll(const Machine& machine, int waitMs) = 0;
    virtual void Beep() = 0;
    virtual void Flush(const Machine& machine) = 0;
    virtual void Shutdown() {}
    virtual bool CloseRequested() const { return false; }
};

}  // namespace zv
