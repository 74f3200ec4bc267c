#include "image/codecs/snapshot_format.h"

namespace zv {

std::uint64_t GrabBytes(int mode, std::uint64_t w, std::uint64_t h) {
    if (mode == 13) return kGrabHeadBytes + h * w;
    return kGrabHeadBytes + h * 4 * ((w + 7) / 8);
}

bool GrabFitsScreen(Bytes data, int mode, std::size_t bufferBytes) {
    const auto bitWidth = ReadU16(data, 0);
    const auto rows = ReadU16(data, 2);
    if (!bitWidth || !rows) return false;
    std::uint64_t w = *bitWidth;
    std::uint64_t screenW = 640, screenH = 480;
    if (mode == 13) {
        // A mode 13 grab stores 8 bits per pixel in its bit width.
        if (w % 8 != 0) return false;
        w /= 8;
        screenW = 320;
        screenH = 200;
    }
    return w <= screenW && *rows <= screenH && GrabBytes(mode, w, *rows) <= bufferBytes;
}

}  // namespace zv
