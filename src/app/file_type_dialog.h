// SPDX-License-Identifier: MIT
#pragma once
namespace zv {
struct Session;
// The F3 menu of the file types. The bar starts on the type listed before; Enter sets
// fileType to the type chosen and returns true. Esc (or a closed window) returns false
// with fileType as it was.
bool ChooseFileType(Session& s);
}  // namespace zv
