// SPDX-License-Identifier: MIT
#pragma once
// Reference pictures of the conformance corpus, read with libpng.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv::test {

struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, top row first
};

// Nothing when the file cannot be read as PNG.
std::optional<RgbaPicture> ReadPng(const std::string& path);

}  // namespace zv::test
