// SPDX-License-Identifier: MIT
#pragma once
// The pace at which work that reads no keys shows itself. A display presents the
// model when it is polled (pacer.h); a batch conversion or a file's rows are not
// polled, so they ask here whether a frame's time has passed, draw their figures only
// then, and have the pacer present them at once. Between frames they leave the figures undrawn: the
// model is seen only when presented.
#include <chrono>

namespace zv {

struct Machine;

// How often such work is presented: often enough to follow file by file, rarely
// enough that drawing and presenting cost nothing beside the work itself.
inline constexpr std::chrono::milliseconds kWorkFrame{40};

// When the next frame is due; the first is due at once.
struct FramePace {
    std::chrono::steady_clock::time_point next{};
};

// Whether a frame is due now (reads the clock, which costs no system call).
bool FrameDue(const Machine& m);
// Has the display present the model now (Pacer::PresentNow), and starts the next
// frame's time.
void PresentFrame(Machine& m);

}  // namespace zv
