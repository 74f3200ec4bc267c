// SPDX-License-Identifier: MIT
// The pace at which a display looks at the drawing loops' polls.
#include "platform/busy_polls.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(BusyPolls, TheFirstOfARunAndEveryStepAfterItAreLookedAtAndAWaitAlways) {
    BusyPolls polls;
    int looked = 0, lastLooked = -1;
    for (int i = 0; i < 3 * static_cast<int>(kBusyPollStep); ++i) {
        if (polls.Due(0)) {
            EXPECT_EQ(i % static_cast<int>(kBusyPollStep), 0) << i;
            ++looked;
            lastLooked = i;
        }
    }
    EXPECT_EQ(looked, 3);
    EXPECT_EQ(lastLooked, 2 * static_cast<int>(kBusyPollStep));
    // A poll that waits is always looked at, and the busy polls after it begin anew.
    EXPECT_TRUE(polls.Due(-1));
    EXPECT_TRUE(polls.Due(0));
    EXPECT_FALSE(polls.Due(0));
}

}  // namespace
}  // namespace zv
