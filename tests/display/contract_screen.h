// SPDX-License-Identifier: MIT
#pragma once
// A display under the contract test, with what the test needs of it: a way to start
// it, to type keys on it and to see what it shows. Each real display has its own
// file, for the two displays' headers cannot meet in one.
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"

namespace zv {
struct Machine;
}

namespace zv::test {

class ContractScreen {
   public:
    virtual ~ContractScreen() = default;
    // The display, started; null where it cannot run here (*skip says why) or failed
    // to start (a test failure is added).
    virtual Display* Start(std::string* skip) = 0;
    // Types the keys as the user would (each a character the display hands out as is).
    virtual void Type(const std::vector<std::string>& keys) = 0;
    // Whether what the display shows is the model's text screen, once it has arrived.
    virtual bool Shows(const Machine& m) = 0;
};

std::unique_ptr<ContractScreen> HeadlessContractScreen();
std::unique_ptr<ContractScreen> TerminalContractScreen();
std::unique_ptr<ContractScreen> WindowContractScreen();

}  // namespace zv::test
