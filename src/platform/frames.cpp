// SPDX-License-Identifier: MIT
#include "platform/frames.h"

#include "platform/display.h"
#include "platform/machine.h"

namespace zv {

// Tests a frame deadline and, in a separate call, moves it 40 ms ahead before presenting, so
// presenting time counts.
bool FrameDue(const Machine& m) { return std::chrono::steady_clock::now() >= m.frames.next; }

void PresentFrame(Machine& m) {
    m.frames.next = std::chrono::steady_clock::now() + kWorkFrame;
    if (m.display != nullptr) m.pacer.PresentNow(*m.display, m);
}

}  // namespace zv
