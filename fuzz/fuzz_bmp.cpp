// SPDX-License-Identifier: MIT
#include "decode_check.h"
#include "image/codecs/bmp_format.h"

// Decodes arbitrary bytes as BMP; an accepted picture is written out and decoded again, and any
// change in pixels or palette aborts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const zv::DecodeResult r = zv::DecodeBmp({data, size});
    zv::fuzz::CheckDecode(
        r, [](const zv::ImageStore& s) { return zv::BuildBmpFile(s); },
        [](const std::vector<std::uint8_t>& b) { return zv::DecodeBmp(b); });
    return 0;
}
