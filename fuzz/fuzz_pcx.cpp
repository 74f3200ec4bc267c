// SPDX-License-Identifier: MIT
#include "decode_check.h"
#include "image/codecs/pcx_format.h"

// Puts arbitrary bytes through the PCX decoder; an accepted picture must survive PCX writing and a
// second decode unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const zv::DecodeResult r = zv::DecodePcx({data, size});
    zv::fuzz::CheckDecode(r, zv::BuildPcxFile,
                          [](const std::vector<std::uint8_t>& b) { return zv::DecodePcx(b); });
    return 0;
}
