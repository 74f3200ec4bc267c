// SPDX-License-Identifier: MIT
#include "decode_check.h"
#include "image/codecs/tga_format.h"

// Tries arbitrary bytes as TGA and aborts if an accepted picture differs after a rewrite.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const zv::DecodeResult r = zv::DecodeTga({data, size});
    zv::fuzz::CheckDecode(
        r, [](const zv::ImageStore& s) { return zv::BuildTgaFile(s); },
        [](const std::vector<std::uint8_t>& b) { return zv::DecodeTga(b); });
    // Refused input also gets here, provided it carries no picture.
    return 0;
}
