#pragma once
// The graphics modes of the VGA and the facts about them that the adapter, the
// snapshot files and the views share.
#include <cstddef>
#include <cstdint>

namespace zv {

struct ModeSize {
    int width = 0;
    int height = 0;
};

// 640 x 480 in mode 12, 320 x 200 in mode 13, nothing otherwise.
constexpr ModeSize SizeOfMode(int mode) {
    if (mode == 12) return {640, 480};
    if (mode == 13) return {320, 200};
    return {};
}

// A picture of colour mode 1 needs the 256 colours of mode 13; colour mode 0 is the
// 16-colour mode 12. Any other colour mode has no graphics mode (0).
constexpr int ModeForColourMode(int colourMode) {
    if (colourMode == 1) return 13;
    if (colourMode == 0) return 12;
    return 0;
}

}  // namespace zv
