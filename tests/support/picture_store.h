// SPDX-License-Identifier: MIT
#pragma once
// The image store in tests: its picture, its palette, a store holding a picture.
#include <span>

#include "records/image_store.h"
#include "support/picture_files.h"

namespace zv::test {

// The w x h picture at the top left of the store's rows.
inline Picture StorePicture(const ImageStore& s, int w, int h) {
    Picture p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.pixels.push_back(s.pixelRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
    return p;
}

// Fills the store with a picture and the fixture palette, as a reader would.
inline void FillStore(ImageStore& s, const Picture& p) {
    s.width = p.width;
    s.height = p.height;
    for (int y = 0; y < p.height; ++y)
        StoreRow(s, y,
                 std::span<const std::uint8_t>(p.pixels).subspan(static_cast<std::size_t>(y * p.width),
                                                                 static_cast<std::size_t>(p.width)));
    for (int i = 0; i < 256; ++i) {
        const Bgr c = FixtureColour(i);
        SetPaletteEntry(s, i, PaletteEntry::FromBytes(c.b, c.g, c.r));
    }
}

// A store holding the picture with the fixture palette in all 256 entries.
inline ImageStore StoreWith(const Picture& p) {
    ImageStore s;
    FillStore(s, p);
    return s;
}

// The palette of the fixtures as 6-bit components, entries [0, count) and black after.
inline bool HasFixturePalette(const ImageStore& s, int count = 256) {
    for (int i = 0; i < 256; ++i) {
        const Bgr c = i < count ? FixtureColour(i) : Bgr{0, 0, 0};
        const auto k = static_cast<std::size_t>(i);
        if (s.paletteRgb[1][k] != c.b / 4 || s.paletteRgb[2][k] != c.g / 4 || s.paletteRgb[3][k] != c.r / 4)
            return false;
        if (s.paletteDac[k] != (c.b / 4) * 65536 + (c.g / 4) * 256 + c.r / 4) return false;
    }
    return true;
}

}  // namespace zv::test
