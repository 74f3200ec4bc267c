// SPDX-License-Identifier: MIT
#pragma once
// Checks on a snapshot pair before it goes into the store. A snapshot's grab is
// drawn back onto the screen of its palette file's colour mode, so a grab that
// does not fit that screen, or a palette the adapter cannot take, is refused.
#include <cstddef>
#include <cstdint>

#include "image/codecs/byte_view.h"
#include "platform/vga_modes.h"

namespace zv {

// Whether the grab at the start of `data` (its two size words) describes a rectangle
// that fits the screen of `mode` and the grab buffer of `bufferBytes`.
bool GrabFitsScreen(Bytes data, int mode, std::size_t bufferBytes);

}  // namespace zv
