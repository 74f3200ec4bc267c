// SPDX-License-Identifier: MIT
#pragma once
namespace zv {
struct Session;
// Reads the header of currentName and sets `unsupported` (0 = can be shown).
void ProbeHeader(Session& s);
// Reads the BMP file currentName into the store. Returns false when the file was
// refused (after its message and key wait); the store then holds no new image.
bool LoadBmp(Session& s);
}  // namespace zv
