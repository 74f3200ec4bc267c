// SPDX-License-Identifier: MIT
// The terminal display on a pseudo-terminal that libvterm reads.
#include <gtest/gtest.h>

#include "contract_screen.h"
#include "platform/machine.h"
#include "platform/terminal/terminal_display.h"
#include "platform/text_screen.h"
#include "pty_terminal.h"
#include "support/screen_dump.h"

namespace zv::test {
namespace {

// Runs a terminal display inside the test process on the slave side of an emulated 25 by 80
// terminal. Typed keys go in at the master side, and what the display writes is read back from
// libvterm and compared row by row with the model's text. The comparison pumps the pty until it
// matches or the default deadline passes, and it looks at characters only, not at colours.
class TerminalScreen : public ContractScreen {
   public:
    Display* Start(std::string*) override {
        TerminalOptions options;
        options.inFd = options.outFd = term_.slave();
        options.term = "xterm-256color";
        options.colourTerm = "";
        options.handleSignals = false;
        options.graphics = GraphicsSupport{};  // symbols: the terminal is not asked
        options.unicode = true;
        std::string error;
        display_ = TerminalDisplay::Start(options, &error);
        EXPECT_TRUE(display_) << error;
        return display_.get();
    }
    void Type(const std::vector<std::string>& keys) override {
        for (const std::string& k : keys) term_.Raw(k);
    }
    bool Shows(const Machine& m) override {
        return term_.WaitUntil([&] {
            for (int row = 1; row <= kTextRows; ++row)
                if (term_.Row(row) != RowUtf8(m.text, row)) return false;
            return true;
        });
    }

   private:
    // Declared before display_ and so destroyed after it: the slave descriptor stays open for as
    // long as the display exists.
    PtyTerminal term_{25, 80};
    std::unique_ptr<TerminalDisplay> display_;
};

}  // namespace

std::unique_ptr<ContractScreen> TerminalContractScreen() { return std::make_unique<TerminalScreen>(); }

}  // namespace zv::test
