// SPDX-License-Identifier: MIT
// The snapshot check: a grab it lets through always fits the buffer it is put in.
#include <cstdlib>

#include "image/codecs/snapshot_format.h"
#include "records/image_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const zv::Bytes grab(data, size);
    for (int mode : {12, 13}) {
        if (!zv::GrabFitsScreen(grab, mode, zv::kGrabBufferBytes)) continue;
        const std::uint64_t w = (data[0] | (data[1] << 8)) / (mode == 13 ? 8 : 1);
        const std::uint64_t h = data[2] | (data[3] << 8);
        if (zv::GrabBytes(mode, w, h) > zv::kGrabBufferBytes) std::abort();
    }
    return 0;
}
