// SPDX-License-Identifier: MIT
#pragma once
// An image decoder that is not ours, for checking that what Zorvane writes opens in
// other programs: the Python imaging library, run in a child process.
#include <filesystem>
#include <string>

namespace zv::test {

// A python3 that has the imaging library, or "" when there is none.
std::string PythonWithPil();

// "<format> <mode> <width> <height>", a line end, then the RGB of every pixel in hex
// and a line end, as the library decodes the file; "" when it cannot be run.
std::string DecodeWithPil(const std::string& python, const std::filesystem::path& file);

}  // namespace zv::test
