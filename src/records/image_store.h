// SPDX-License-Identifier: MIT
#pragma once
// The one image Zorvane holds: size, header cells, palette, pixel rows, colour mode
// and the grab buffer of a snapshot.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "colour/palette.h"
#include "platform/vga_modes.h"

namespace zv {

inline constexpr std::size_t kGrabBufferBytes = 65534;  // 32,767 16-bit words

struct ImageStore {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int colourCount = 0;
    std::int32_t packedSize = 0;
    std::int32_t unpackedSize = 0;
    // headerBytes[n] is cell n (1-55) = byte n of the last header read; [0] unused.
    std::array<std::uint8_t, 56> headerBytes{};
    // paletteBytes[i]: entry i with the 8-bit components the file gave, which every
    // 8-bit writer writes unchanged. The 6-bit values below are derived from it; where a
    // palette went through the adapter (a snapshot's, a gray copy's) it holds them * 4.
    // All three change together, through SetPaletteEntry.
    Palette paletteBytes{};
    // paletteRgb[c][i]: component c (1 blue, 2 green, 3 red; [0] unused) of entry i, 0-63.
    std::array<std::array<std::int16_t, 256>, 4> paletteRgb{};
    std::array<std::int32_t, 256> paletteDac{};  // blue * 65536 + green * 256 + red
    // pixelRows[y][x]: palette entry of pixel x of row y (row 0 on top).
    std::array<std::array<std::uint8_t, kMaxWidth>, kMaxHeight> pixelRows{};
    int colourMode = 0;  // 1: 320 x 200 x 256 mode; 0: 640 x 480 x 16 mode
    std::array<std::uint8_t, kGrabBufferBytes> grabBuffer{};
    // The snapshot in grabBuffer held fewer bytes than its size words claim: the rest
    // of its rows are entry 0. Viewed as it is; never converted.
    bool grabCutShort = false;
};

// Colour count rule: 1 bit -> 2, 4 -> 16, 8 -> 256, anything else leaves it.
inline void ApplyColourCountRule(ImageStore& s) {
    if (s.bitsPerPixel == 1)
        s.colourCount = 2;
    else if (s.bitsPerPixel == 4)
        s.colourCount = 16;
    else if (s.bitsPerPixel == 8)
        s.colourCount = 256;
}

// Palette packing of entry i from its three components.
inline void PackPaletteEntry(ImageStore& s, int i) {
    s.paletteDac[static_cast<std::size_t>(i)] = s.paletteRgb[1][static_cast<std::size_t>(i)] * 65536 +
                                                s.paletteRgb[2][static_cast<std::size_t>(i)] * 256 +
                                                s.paletteRgb[3][static_cast<std::size_t>(i)];
}

// Stores bytes into row y: as many as fit in 320, the rest of the row blank (32).
inline void StoreRow(ImageStore& s, int y, std::span<const std::uint8_t> bytes) {
    auto& row = s.pixelRows[static_cast<std::size_t>(y)];
    const std::size_t n = std::min(bytes.size(), row.size());
    std::copy_n(bytes.begin(), n, row.begin());
    std::fill(row.begin() + static_cast<std::ptrdiff_t>(n), row.end(), std::uint8_t{32});
}

// Sets entry i of the palette to a file's colour: its bytes as given, and the
// adapter's three components and packed value derived from them.
inline void SetPaletteEntry(ImageStore& s, int i, const PaletteEntry& e) {
    const auto k = static_cast<std::size_t>(i);
    const PaletteEntry6 vga = e.Vga();
    s.paletteBytes[k] = e;
    s.paletteRgb[1][k] = static_cast<std::int16_t>(vga.blue());
    s.paletteRgb[2][k] = static_cast<std::int16_t>(vga.green());
    s.paletteRgb[3][k] = static_cast<std::int16_t>(vga.red());
    PackPaletteEntry(s, i);
}

// Sets entry i to a colour the adapter holds: its components, and as file bytes each
// component * 4.
inline void SetPaletteEntry(ImageStore& s, int i, const PaletteEntry6& e) {
    SetPaletteEntry(s, i, PaletteEntry::Expanded(e));
}

}  // namespace zv
