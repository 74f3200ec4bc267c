// SPDX-License-Identifier: MIT
#pragma once
// A display's polls that do not wait come from the drawing loops, once before every
// pixel: tens of millions a second, each of which would read the clock to see
// whether a frame or a look at the input is due, which costs more than the pixel.
// The clock is read at every kBusyPollStep-th of them instead: 64 pixels take about
// a microsecond, so a key still stops the drawing and a frame is still presented on
// time, far within a frame.
#include <cstdint>

namespace zv {

inline constexpr std::uint32_t kBusyPollStep = 64;

class BusyPolls {
   public:
    // True at the first busy poll and at every kBusyPollStep-th after it; a poll
    // that waits starts the count again, so it is always looked at in full.
    bool Due(int waitMs) {
        if (waitMs != 0) {
            skipped_ = 0;
            return true;
        }
        if (skipped_ == 0 || skipped_ >= kBusyPollStep) {
            skipped_ = 1;
            return true;
        }
        ++skipped_;
        return false;
    }

   private:
    std::uint32_t skipped_ = 0;
};

}  // namespace zv
