// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_caption.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Checks how caption lines are wrapped to a width: at double spaces first, then at single spaces,
// and inside a word last.
TEST(WrapCaption, BreaksBetweenPhrasesThenWordsThenCuts) {
    using Rows = std::vector<std::string>;
    const std::string keys = "1 corner 1  2 corner 2  3 frame  arrows move";
    struct Case {
        Rows lines;
        int width;
        Rows rows;
    };
    // At width 30 two phrases take 22 columns and the third would make 31, so it moves down.
    const Case kCases[] = {
        {{keys}, 80, {keys}},
        {{keys}, static_cast<int>(keys.size()), {keys}},
        {{keys}, 30, {"1 corner 1  2 corner 2", "3 frame  arrows move"}},
        {{"one two three"}, 8, {"one two", "three"}},
        {{"abcdefghij"}, 4, {"abcd"}},
        {{"first", "second"}, 80, {"first", "second"}},
        {{keys}, 0, {}},
    };
    for (const Case& c : kCases) EXPECT_EQ(WrapCaption(c.lines, c.width), c.rows) << c.width;
}

}  // namespace
}  // namespace zv
