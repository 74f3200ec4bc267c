// SPDX-License-Identifier: MIT
// The pacer on a clock the test moves: when a display is presented, flushed and asked
// for input, and how long it may wait.
#include "platform/pacer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/machine.h"

namespace zv::test {
namespace {

using namespace std::chrono_literals;

// Writes down every call the pacer makes.
class LogDisplay : public Display {
   public:
    bool Present(const Machine&) override {
        if (busy) {
            log.push_back("refused");
            return false;
        }
        log.push_back("present");
        ++presents;
        again = false;
        return true;
    }
    bool NeedsPresent() const override { return again; }
    void Flush() override {
        log.push_back("flush");
        busy = false;  // what was still going out has gone
    }
    std::string PollInput(int waitMs) override {
        log.push_back("input " + (waitMs == kWaitForInput ? std::string("forever") : std::to_string(waitMs)));
        ++inputs;
        return "";
    }
    std::optional<Clock::time_point> Due() const override { return due; }
    PaceRates Rates() const override { return rates; }
    void Beep() override {}

    std::vector<std::string> log;
    int presents = 0, inputs = 0;
    bool busy = false;   // Present refuses until the next Flush
    bool again = false;  // NeedsPresent
    std::optional<Clock::time_point> due;
    PaceRates rates = kScreenRates;
};

class PacerTest : public ::testing::Test {
   protected:
    std::string Poll(int waitMs) { return pacer.Poll(display, m, waitMs); }
    // The log of one poll alone.
    std::vector<std::string> LogOf(int waitMs) {
        display.log.clear();
        Poll(waitMs);
        return display.log;
    }

    Display::Clock::time_point now{std::chrono::hours(1)};
    int clockReads = 0;
    Pacer pacer{[this] {
        ++clockReads;
        return now;
    }};
    LogDisplay display;
    Machine m;
};

TEST_F(PacerTest, DrawingPollsPresentOnceAFrameAndLookAtInputOnceAMillisecond) {
    // 100 ms of polls 10 µs apart, the model changing at every one.
    for (int i = 0; i < 10'000; ++i) {
        MarkChanged(m);
        EXPECT_EQ(Poll(0), "");
        now += 10us;
    }
    // The clock is read at every 64th poll, 640 µs apart: polls 0, 64, ... 9984.
    EXPECT_EQ(clockReads, 157);
    EXPECT_EQ(display.presents, 7);  // at 0, 16, 32, ... 96 ms
    EXPECT_EQ(display.inputs, 79);   // at every second read, 1.28 ms apart
    for (const std::string& entry : display.log) EXPECT_NE(entry, "flush") << "a drawing poll never blocks";
    // A poll that waits is looked at in full, and the busy polls after it begin anew.
    EXPECT_EQ(LogOf(kWaitForInput), (std::vector<std::string>{"present", "flush", "input forever"}));
    now += 5ms;
    EXPECT_EQ(LogOf(0), (std::vector<std::string>{"input 0"}));
    now += 5ms;
    EXPECT_EQ(LogOf(0), (std::vector<std::string>{})) << "the second of the run is not looked at";
}

TEST_F(PacerTest, AWaitPresentsAChangedModelFirstAndAnUnchangedOneNever) {
    EXPECT_EQ(LogOf(kWaitForInput), (std::vector<std::string>{"present", "flush", "input forever"}));
    // Within the same frame: a change is presented before the wait all the same.
    MarkChanged(m);
    EXPECT_EQ(LogOf(kWaitForInput), (std::vector<std::string>{"present", "flush", "input forever"}));
    // Nothing changed: no present, however many polls and frames go by.
    for (int i = 0; i < 50; ++i) {
        now += 20ms;
        const bool waits = i % 2 == 0;
        const std::vector<std::string> expected =
            waits ? std::vector<std::string>{"flush", "input 5"} : std::vector<std::string>{"input 0"};
        EXPECT_EQ(LogOf(waits ? 5 : 0), expected);
    }
    EXPECT_EQ(display.presents, 2);
    // The display asks for the model again (exposed, resized): presented once.
    display.again = true;
    EXPECT_EQ(LogOf(kWaitForInput), (std::vector<std::string>{"present", "flush", "input forever"}));
    EXPECT_EQ(LogOf(kWaitForInput), (std::vector<std::string>{"flush", "input forever"}));
}

TEST_F(PacerTest, AFrameRefusedIsTakenAtTheNextPollAndAlwaysBeforeAWait) {
    display.rates.busyPollStep = 1;  // every poll looked at
    Poll(0);
    display.busy = true;
    MarkChanged(m);
    now += 20ms;
    EXPECT_EQ(LogOf(0), (std::vector<std::string>{"refused", "input 0"}));
    EXPECT_EQ(LogOf(0), (std::vector<std::string>{"refused"})) << "the same millisecond: no input";
    display.busy = false;
    EXPECT_EQ(LogOf(0), (std::vector<std::string>{"present"})) << "the frame is still due";
    display.busy = true;
    MarkChanged(m);
    EXPECT_EQ(LogOf(kWaitForInput),
              (std::vector<std::string>{"refused", "flush", "present", "flush", "input forever"}));
    display.busy = true;
    MarkChanged(m);
    display.log.clear();
    pacer.PresentNow(display, m);
    EXPECT_EQ(display.log, (std::vector<std::string>{"refused", "flush", "present", "flush"}));
}

TEST_F(PacerTest, AWaitEndsWhenSomethingOfTheDisplaysOwnIsDue) {
    struct Case {
        const char* what;
        std::optional<std::chrono::milliseconds> dueIn;
        int waitMs;
        std::string input;
    };
    const Case kCases[] = {
        {"nothing due: a wait without limit stays one", std::nullopt, kWaitForInput, "input forever"},
        {"nothing due: the limit given", std::nullopt, 30, "input 30"},
        {"due in 5 ms: just past it", 5ms, kWaitForInput, "input 6"},
        {"due after the limit: the limit", 50ms, 30, "input 30"},
        {"overdue: no wait", -3ms, kWaitForInput, "input 0"},
    };
    Poll(kWaitForInput);  // presented
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        display.due = c.dueIn ? std::optional(now + *c.dueIn) : std::nullopt;
        EXPECT_EQ(LogOf(c.waitMs), (std::vector<std::string>{"flush", c.input}));
    }
}

TEST_F(PacerTest, ADisplayThatCostsNothingIsPresentedAndAskedAtEveryPoll) {
    display.rates = kEveryPoll;
    for (int i = 0; i < 10; ++i) {
        MarkChanged(m);
        Poll(0);
    }
    EXPECT_EQ(display.presents, 10);
    EXPECT_EQ(display.inputs, 10);
}

TEST_F(PacerTest, AnotherDisplayStartsAfresh) {
    Poll(kWaitForInput);
    LogDisplay other;
    display.log.clear();
    pacer.Poll(other, m, 0);
    EXPECT_EQ(other.log, (std::vector<std::string>{"present", "input 0"}));
}

}  // namespace
}  // namespace zv::test
