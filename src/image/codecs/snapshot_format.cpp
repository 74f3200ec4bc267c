// SPDX-License-Identifier: MIT
#include "image/codecs/snapshot_format.h"

namespace zv {

bool GrabFitsScreen(Bytes data, int mode, std::size_t bufferBytes) {
    if (data.size() < kGrabHeadBytes) return false;
    const GrabSize size = GrabSizeOf(data, mode);
    // A mode 13 grab stores 8 bits per pixel in its bit width.
    if (mode == 13 && size.bitWidth % 8 != 0) return false;
    const ModeSize screen = SizeOfMode(mode);
    return size.width <= static_cast<std::uint64_t>(screen.width) &&
           size.height <= static_cast<std::uint64_t>(screen.height) &&
           GrabBytes(mode, size.width, size.height) <= bufferBytes;
}

}  // namespace zv
