// SPDX-License-Identifier: MIT
#pragma once
// A display without a screen, for tests and benchmarks: keys come from a script and
// the screen model is inspected directly.
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>

#include "platform/display.h"

namespace zv {

class HeadlessDisplay : public Display {
   public:
    // Queues a key. With atPoll set, the key is not handed out before the given poll
    // (polls are counted from 1); otherwise it arrives at the next poll after the
    // keys queued before it.
    void AddKey(std::string key, std::uint64_t atPoll = 0);
    void AddKeys(std::initializer_list<std::string> keys);

    // Every poll presents a change and asks for a key (kEveryPoll), so a test counts
    // polls, not time.
    bool Present(const Machine& machine) override;
    // Hands out the script through Poll, with the machine last presented (every poll
    // presents a change first, so that is the machine as it stands).
    std::string PollInput(int waitMs) override;
    // One poll of the script. Tests that look at the machine at each poll override it.
    virtual std::string Poll(const Machine& machine, int waitMs);
    PaceRates Rates() const override { return kEveryPoll; }
    void Beep() override { ++beeps; }
    void Flush() override { ++flushes; }
    // A test closes the window that this display stands in for by setting `closed`.
    bool CloseRequested() const override { return closed; }

    std::uint64_t polls = 0;
    std::uint64_t beeps = 0;
    std::uint64_t flushes = 0;
    std::uint64_t presents = 0;
    std::uint64_t presentedChanges = 0;  // Machine::changes as last presented
    bool closed = false;
    int lastWaitMs = -1;             // the wait the last poll was allowed
    std::uint64_t waitingPolls = 0;  // polls that were allowed to wait (the screen was idle)
    std::size_t pendingKeys() const { return script_.size(); }
    // After the script is used up, this many further empty polls end the process
    // with a message, so a test that forgets its closing keys fails instead of hanging
    // (a poll here never sleeps, however long it was allowed to wait).
    std::uint64_t idleLimit = 50'000'000;

   private:
    struct Pending {
        std::string key;
        std::uint64_t atPoll;
    };
    std::deque<Pending> script_;
    const Machine* machine_ = nullptr;
    std::uint64_t idle_ = 0;
};

}  // namespace zv
