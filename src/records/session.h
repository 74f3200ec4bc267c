// SPDX-License-Identifier: MIT
#pragma once
// One run of Zorvane: the machine and the two records. Every procedure of the
// program takes the session by reference; a test builds a fresh one.
#include "platform/machine.h"
#include "records/browser_state.h"
#include "records/image_store.h"

namespace zv {

struct Session {
    Machine machine;
    BrowserState browser;
    ImageStore image;
};

}  // namespace zv
