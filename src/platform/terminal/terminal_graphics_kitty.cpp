// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_graphics_kitty.h"

#include <zlib.h>

#include <vector>

namespace zv {
namespace {

// Turns an indexed picture into kitty escape sequences appended to the caller's string.
// EncodeKitty scales it to RGB by nearest pixel, packs it with zlib, has AppendBase64 make text of
// it and cuts that text into chunks. KittyDelete builds the matching removal, so the caller must
// keep the id it transmitted with.
constexpr std::size_t kChunk = 4096;  // base64 bytes per escape sequence, as the protocol asks

// Three bytes become four digits, and the tail is padded with '=', so the length is a multiple of
// four and a cut at kChunk never splits a group.
void AppendBase64(std::string& out, const std::uint8_t* data, std::size_t size) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t v = static_cast<std::uint32_t>(data[i]) << 16 |
                                static_cast<std::uint32_t>(data[i + 1]) << 8 | data[i + 2];
        out.push_back(kDigits[v >> 18]);
        out.push_back(kDigits[(v >> 12) & 63]);
        out.push_back(kDigits[(v >> 6) & 63]);
        out.push_back(kDigits[v & 63]);
    }
    if (i < size) {
        std::uint32_t v = static_cast<std::uint32_t>(data[i]) << 16;
        if (i + 1 < size) v |= static_cast<std::uint32_t>(data[i + 1]) << 8;
        out.push_back(kDigits[v >> 18]);
        out.push_back(kDigits[(v >> 12) & 63]);
        // One byte left over gives two digits and "==", two bytes give three digits and "=".
        out.push_back(i + 1 < size ? kDigits[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
}

}  // namespace

// Nothing is appended to `out` when a size is not positive, the palette is missing or the
// compression fails.
void EncodeKitty(const IndexedPicture& p, int outWidth, int outHeight, std::uint32_t id, std::string& out) {
    if (p.width <= 0 || p.height <= 0 || outWidth <= 0 || outHeight <= 0 || p.palette == nullptr) return;
    std::array<std::array<std::uint8_t, 3>, 256> rgb{};
    for (std::size_t i = 0; i < 256; ++i) {
        const Rgb6& c = (*p.palette)[i];
        rgb[i] = {Expand6To8(c.r), Expand6To8(c.g), Expand6To8(c.b)};
    }
    // The source column is the same for each row, so it is worked out once: 320 pixels shown at
    // 640 map columns 0 and 1 to 0, and 639 to 319.
    std::vector<int> sourceColumn(static_cast<std::size_t>(outWidth));
    for (int x = 0; x < outWidth; ++x)
        sourceColumn[static_cast<std::size_t>(x)] =
            static_cast<int>(static_cast<long long>(x) * p.width / outWidth);

    const std::size_t rowBytes = static_cast<std::size_t>(outWidth) * 3;
    std::vector<std::uint8_t> raw(rowBytes * static_cast<std::size_t>(outHeight));
    for (int y = 0; y < outHeight; ++y) {
        const auto sy = static_cast<std::size_t>(static_cast<long long>(y) * p.height / outHeight);
        std::uint8_t* dst = raw.data() + static_cast<std::size_t>(y) * rowBytes;
        const std::uint8_t* src = p.pixels.data() + sy * static_cast<std::size_t>(p.width);
        for (int x = 0; x < outWidth; ++x, dst += 3) {
            const auto& c = rgb[src[sourceColumn[static_cast<std::size_t>(x)]]];
            dst[0] = c[0];
            dst[1] = c[1];
            dst[2] = c[2];
        }
    }
    // The scaled picture repeats every pixel and row, so even the fastest level
    // shrinks it many times over.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    // compress2 reads packedSize as the room available and writes back the length used, so only
    // that many bytes are encoded below.
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 1) != Z_OK) return;

    std::string data;
    AppendBase64(data, packed.data(), packedSize);
    // 10000 base64 bytes go out as 4096, 4096 and 1808, marked m=1, m=1 and m=0; only the first
    // chunk carries the picture's keys.
    for (std::size_t at = 0; at < data.size() || at == 0; at += kChunk) {
        const bool more = at + kChunk < data.size();
        out += "\x1b_G";
        if (at == 0) {
            // a=T transmit and show, f=24 RGB, o=z compressed, q=2 no replies,
            // C=1 the cursor stays where it is.
            out += "a=T,f=24,o=z,q=2,C=1,i=" + std::to_string(id) + ",p=1,s=" + std::to_string(outWidth) +
                   ",v=" + std::to_string(outHeight) + ",";
        }
        out += more ? "m=1;" : "m=0;";
        out.append(data, at, kChunk);
        out += "\x1b\\";
        if (data.empty()) break;
    }
}

std::string KittyDelete(std::uint32_t id) { return "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\x1b\\"; }

}  // namespace zv
