// SPDX-License-Identifier: MIT
#pragma once
// `zorvane palette`: a picture's palette as a palette file, on standard output or
// into a file.
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct Session;
struct NamedFile;
struct PaletteArguments;

// Reads the file with the reader of its type and makes its palette file: into `out`,
// or written to the arguments' --out file through the file services (whole or not
// at all). Returns the reason the file gave none ("" when it did).
std::string MakePaletteFile(Session& s, const NamedFile& file, const PaletteArguments& a,
                            std::vector<std::uint8_t>& out);

}  // namespace zv
