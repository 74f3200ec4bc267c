// SPDX-License-Identifier: MIT
#pragma once
#include <string>
namespace zv {
struct Session;
// Reduces the loaded image in place by the step in scaleFactor (1, 2, 4, 8 or 16),
// keeping the top-left pixel of every block, with the status text.
void ReduceImage(Session& s);
// ReduceImage, then the copy written as s_<name> in the listed type.
void ScaleImage(Session& s);
void ScaleCommand(Session& s);  // F8
// The status text after source row `row` of `height`: "Scaling", then the share done
// as PrintNumber writes it without its trailing blank, then "%".
std::string ScalingText(int row, int height);
}  // namespace zv
