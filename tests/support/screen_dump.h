// SPDX-License-Identifier: MIT
#pragma once
// Readable views of the text screen for tests: a row as UTF-8 text (box-drawing
// codes as box glyphs) and the colours of each cell as hex digits lined up under
// the characters, so a wrong column shows plainly in a failure's diff.
//
//   EXPECT_EQ(zv::test::RowUtf8(t.machine.text, 1, 1, 12), "╔══════════╗");
//   EXPECT_EQ(zv::test::ForegroundRow(t.machine.text, 25), std::string(80, 'F'));
#include <string>

#include "platform/text_screen.h"

namespace zv::test {

// Columns `column` to `column + count - 1` of a row (1-25) as UTF-8.
std::string RowUtf8(const TextScreen& t, int row, int column = 1, int count = kTextColumns);
// One hex digit per cell, the foreground (or background) colour number 0-F.
std::string ForegroundRow(const TextScreen& t, int row, int column = 1, int count = kTextColumns);
std::string BackgroundRow(const TextScreen& t, int row, int column = 1, int count = kTextColumns);
// Rows `first` to `last`, each as three lines: "rr|text|", "fg|digits|", "bg|digits|".
std::string ScreenDump(const TextScreen& t, int first = 1, int last = kTextRows);

}  // namespace zv::test
