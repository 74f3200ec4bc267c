// SPDX-License-Identifier: MIT
// What platform/display.h asks of every display, checked against each of them: the
// headless display, the terminal display on a pseudo-terminal read by libvterm, and
// the window display on a private X server. No verdict rests on a time: presents and
// polls are counted, and what reaches a screen is waited for (the deadlines only keep
// a fault from hanging the test).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "contract_screen.h"
#include "platform/console.h"
#include "platform/headless_display.h"
#include "platform/machine.h"
#include "platform/pacer.h"
#include "platform/text_screen.h"

namespace zv::test {

namespace {

class HeadlessScreen : public ContractScreen {
   public:
    Display* Start(std::string*) override { return &display_; }
    void Type(const std::vector<std::string>& keys) override {
        for (const std::string& k : keys) display_.AddKey(k);
    }
    bool Shows(const Machine& m) override { return display_.presentedChanges == m.changes; }

   private:
    HeadlessDisplay display_;
};

}  // namespace

std::unique_ptr<ContractScreen> HeadlessContractScreen() { return std::make_unique<HeadlessScreen>(); }

namespace {

// The display as the pacer sees it, each call counted.
class Counted : public Display {
   public:
    explicit Counted(Display& inner) : inner_(inner) {}
    bool Present(const Machine& m) override {
        const bool taken = inner_.Present(m);
        presents += taken;
        return taken;
    }
    bool NeedsPresent() const override { return inner_.NeedsPresent(); }
    void Flush() override { inner_.Flush(); }
    std::string PollInput(int waitMs) override {
        ++polls;
        return inner_.PollInput(waitMs);
    }
    std::optional<Clock::time_point> Due() const override { return inner_.Due(); }
    PaceRates Rates() const override { return inner_.Rates(); }
    void Beep() override { inner_.Beep(); }
    void Shutdown() override { inner_.Shutdown(); }
    bool CloseRequested() const override { return inner_.CloseRequested(); }

    int presents = 0, polls = 0;

   private:
    Display& inner_;
};

struct Kind {
    const char* name;
    std::unique_ptr<ContractScreen> (*make)();
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

class DisplayContract : public ::testing::TestWithParam<Kind> {
   protected:
    void SetUp() override {
        screen = GetParam().make();
        std::string skip;
        display = screen->Start(&skip);
        if (!skip.empty()) GTEST_SKIP() << skip;
        ASSERT_NE(display, nullptr);
        SetTextMode(m);
        Write("Ready");
    }
    void TearDown() override {
        if (display != nullptr) display->Shutdown();
    }
    void Write(const std::string& text) {
        Locate(m, 1, 1);
        Print(m, text);
    }
    // Polls that may wait without limit, as an idle program's are, until `count` keys
    // have come. A display whose wait did not end at input would hang here.
    std::vector<std::string> Keys(std::size_t count) {
        std::vector<std::string> keys;
        while (keys.size() < count) {
            std::string k = display->PollInput(kWaitForInput);
            if (!k.empty()) keys.push_back(k);
        }
        return keys;
    }

    std::unique_ptr<ContractScreen> screen;
    Display* display = nullptr;
    Machine m;
};

INSTANTIATE_TEST_SUITE_P(EveryDisplay, DisplayContract,
                         ::testing::Values(Kind{"headless", HeadlessContractScreen},
                                           Kind{"terminal", TerminalContractScreen},
                                           Kind{"window", WindowContractScreen}),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(info.param.name);
                         });

TEST_P(DisplayContract, APresentShowsTheModelWhole) {
    ASSERT_TRUE(display->Present(m));
    display->Flush();
    EXPECT_TRUE(screen->Shows(m));
    Write("Another text, longer than the first");
    CellAt(m.text, 25, 80).ch = '#';
    MarkChanged(m);
    ASSERT_TRUE(display->Present(m));
    display->Flush();
    EXPECT_TRUE(screen->Shows(m));
}

TEST_P(DisplayContract, KeysComeOnceAndInOrderAndAWaitEndsAtInput) {
    display->Present(m);
    display->Flush();
    EXPECT_EQ(display->PollInput(0), "") << "nothing typed yet";
    screen->Type({"a", "b", "c"});
    EXPECT_EQ(Keys(3), (std::vector<std::string>{"a", "b", "c"}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(display->PollInput(i % 2 ? 0 : 5), "") << "a key came twice";
}

TEST_P(DisplayContract, AChangedModelIsPresentedBeforeAWaitAndAnUnchangedOneNotAgain) {
    Counted counted(*display);
    Pacer pacer;
    // The first poll presents; whatever the display asks for of its own as it comes up
    // (a window shown, exposed) is presented by the next polls.
    for (int i = 0; i < 5; ++i) pacer.Poll(counted, m, 5);
    ASSERT_GE(counted.presents, 1);
    const int before = counted.presents;
    for (int i = 0; i < 20; ++i) pacer.Poll(counted, m, i % 2 ? 0 : 5);
    EXPECT_EQ(counted.presents, before) << "an unchanged model was presented again";

    Write("Changed");
    screen->Type({"x"});
    // The poll that waits presents first: the key it returns comes after the present.
    std::string key;
    while (key.empty()) key = pacer.Poll(counted, m, kWaitForInput);
    EXPECT_EQ(key, "x");
    EXPECT_EQ(counted.presents, before + 1);
    EXPECT_TRUE(screen->Shows(m));
}

TEST_P(DisplayContract, ShutdownTwiceAndAPollAfterItReturnsAtOnce) {
    display->Present(m);
    display->Shutdown();
    display->Shutdown();
    EXPECT_EQ(display->PollInput(0), "");
    EXPECT_EQ(display->PollInput(kWaitForInput), "") << "would have waited for a display that is gone";
    display->Flush();
    EXPECT_FALSE(display->CloseRequested());
}

}  // namespace
}  // namespace zv::test
