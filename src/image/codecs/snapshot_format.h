#pragma once
// Checks on a snapshot pair before it goes into the store. A snapshot's grab is
// drawn back onto the screen of its palette file's colour mode, so a grab that
// does not fit that screen, or a palette the adapter cannot take, is refused.
#include <cstddef>
#include <cstdint>

#include "image/codecs/byte_view.h"

namespace zv {

inline constexpr std::size_t kGrabHeadBytes = 4;  // bit width of a row, number of rows

// The graphics mode a snapshot is shown in: 13 (320 x 200 x 256) for colour mode
// 1, 12 (640 x 480 x 16) for 0.
inline int SnapshotMode(int colourMode) { return colourMode == 1 ? 13 : 12; }

// Bytes a grab of w x h pixels takes in a mode: 4 + h * w in mode 13, four bit
// planes of ceil(w / 8) bytes per row in mode 12.
std::uint64_t GrabBytes(int mode, std::uint64_t w, std::uint64_t h);

// Whether the grab at the start of `data` (its two size words) describes a rectangle
// that fits the screen of `mode` and the grab buffer of `bufferBytes`.
bool GrabFitsScreen(Bytes data, int mode, std::size_t bufferBytes);

}  // namespace zv
