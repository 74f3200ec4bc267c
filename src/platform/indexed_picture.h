// SPDX-License-Identifier: MIT
#pragma once
// An indexed picture as the displays take it from the VGA: palette indexes row by
// row and the 6-bit palette they index. The picture encoders of every display share it.
#include <array>
#include <cstdint>
#include <span>

#include "platform/vga.h"

namespace zv {

// width * height palette indexes, row by row.
struct IndexedPicture {
    std::span<const std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    const std::array<Rgb6, 256>* palette = nullptr;
};

}  // namespace zv
