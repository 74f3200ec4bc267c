#pragma once
#include <string>
namespace zv {
struct Session;
// currentName := prefix + base of currentName (up to its last ".") + extension.
void MakeOutputName(Session& s, const std::string& prefix, const std::string& extension);
}  // namespace zv
