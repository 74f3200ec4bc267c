#include "image/codecs/snapshot_format.h"

namespace zv {

bool GrabFitsScreen(Bytes data, int mode, std::size_t bufferBytes) {
    const auto bitWidth = ReadU16(data, 0);
    const auto rows = ReadU16(data, 2);
    if (!bitWidth || !rows) return false;
    std::uint64_t w = *bitWidth;
    if (mode == 13) {
        // A mode 13 grab stores 8 bits per pixel in its bit width.
        if (w % 8 != 0) return false;
        w /= 8;
    }
    const ModeSize screen = SizeOfMode(mode);
    return w <= static_cast<std::uint64_t>(screen.width) &&
           *rows <= static_cast<std::uint64_t>(screen.height) && GrabBytes(mode, w, *rows) <= bufferBytes;
}

}  // namespace zv
