// SPDX-License-Identifier: MIT
#pragma once
namespace zv {
struct Session;
struct ImageStore;
void ShowFileInfo(Session& s);  // the F2 box for the file under the cursor, of a type with a header
// The colour count the box shows for the store's depth; false for a depth no image
// format has, for which the line stays empty.
bool ColoursShown(const ImageStore& s, double& value);
}  // namespace zv
