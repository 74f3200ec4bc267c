// SPDX-License-Identifier: MIT
#pragma once
namespace zv {
struct Session;
// Sets every palette entry to the plain average of its three components, with the
// status text and progress figure; the pixels are left as they are.
void GrayPalette(Session& s);
// GrayPalette, then the copy written as g_<name> in the listed type.
void GrayScaleImage(Session& s);
void GrayScaleCommand(Session& s);  // F7
}  // namespace zv
