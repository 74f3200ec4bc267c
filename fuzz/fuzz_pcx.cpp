// SPDX-License-Identifier: MIT
#include "decode_check.h"
#include "image/codecs/pcx_format.h"

namespace {

// The store as the PCX writer hands it to the encoder: its rows and its palette as
// 8-bit components.
zv::PcxPicture FromStore(const zv::ImageStore& s) {
    zv::PcxPicture p;
    p.width = s.width;
    p.height = s.height;
    p.pixels = {s.pixelRows[0].data(), sizeof s.pixelRows};
    p.rowStride = zv::kMaxWidth;
    for (std::size_t i = 0; i < 256; ++i) {
        p.palette[i] = {static_cast<std::uint8_t>(s.paletteRgb[3][i] * 4),
                        static_cast<std::uint8_t>(s.paletteRgb[2][i] * 4),
                        static_cast<std::uint8_t>(s.paletteRgb[1][i] * 4)};
    }
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const zv::DecodeResult r = zv::DecodePcx({data, size});
    zv::fuzz::CheckDecode(
        r, [](const zv::ImageStore& s) { return zv::EncodePcx(FromStore(s)); },
        [](const std::vector<std::uint8_t>& b) { return zv::DecodePcx(b); });
    return 0;
}
