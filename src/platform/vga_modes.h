// SPDX-License-Identifier: MIT
#pragma once
// The graphics modes of the VGA and the facts about them that the adapter, the
// snapshot files and the views share: screen sizes, the mode a colour mode needs,
// and the layout size of a rectangle grab.
#include <cstddef>
#include <cstdint>
#include <span>

namespace zv {

// The largest picture Zorvane holds, shows and writes: the 256-colour screen of mode 13.
inline constexpr int kMaxWidth = 320;
inline constexpr int kMaxHeight = 200;

struct ModeSize {
    int width = 0;
    int height = 0;
};

// 640 x 480 in mode 12, 320 x 200 in mode 13, nothing otherwise.
constexpr ModeSize SizeOfMode(int mode) {
    if (mode == 12) return {640, 480};
    if (mode == 13) return {kMaxWidth, kMaxHeight};
    return {};
}

// A picture of colour mode 1 needs the 256 colours of mode 13; colour mode 0 is the
// 16-colour mode 12. Any other colour mode has no graphics mode (0).
constexpr int ModeForColourMode(int colourMode) {
    if (colourMode == 1) return 13;
    if (colourMode == 0) return 12;
    return 0;
}

// A grab starts with two 16-bit words: the bit width of a row in one plane (8 bits a
// pixel in mode 13, 1 in each of the four planes of mode 12), and the row count.
inline constexpr std::size_t kGrabHeadBytes = 4;

// Bytes a grab of w x h pixels takes: 4 + h * w in mode 13, four bit planes of
// ceil(w / 8) bytes a row in mode 12.
constexpr std::uint64_t GrabBytes(int mode, std::uint64_t w, std::uint64_t h) {
    if (mode == 13) return kGrabHeadBytes + h * w;
    return kGrabHeadBytes + h * 4 * ((w + 7) / 8);
}

// The size a grab's two words give, in pixels of `mode`: the bit width counts 8 bits a
// pixel in mode 13 and one in each plane of mode 12. Nothing when `grab` is shorter
// than its words.
struct GrabSize {
    std::uint64_t bitWidth = 0;  // the first word as it stands
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};
constexpr GrabSize GrabSizeOf(std::span<const std::uint8_t> grab, int mode) {
    if (grab.size() < kGrabHeadBytes) return {};
    const std::uint64_t bits = grab[0] | static_cast<std::uint64_t>(grab[1]) << 8;
    const std::uint64_t rows = grab[2] | static_cast<std::uint64_t>(grab[3]) << 8;
    return {bits, mode == 13 ? bits / 8 : bits, rows};
}

}  // namespace zv
