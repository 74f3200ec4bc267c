// SPDX-License-Identifier: MIT
#pragma once
// The display of the commands for scripts: it shows nothing and answers every poll at
// once with the same key, so no procedure ever waits on it.
//
// The procedures the commands run were written for a user at a keyboard. A refused
// file's reader waits for any key after its message, and the full view stops only
// on Esc and swallows every other key; the answer is a blank, which ends the first
// wait at once and is ignored by the second.
#include <string>

#include "platform/display.h"

namespace zv {

class QuietDisplay : public Display {
   public:
    explicit QuietDisplay(std::string answer = " ") : answer_(std::move(answer)) {}
    bool Present(const Machine&) override { return true; }
    std::string PollInput(int) override { return answer_; }
    PaceRates Rates() const override { return kEveryPoll; }
    void Beep() override {}

   private:
    std::string answer_;
};

}  // namespace zv
