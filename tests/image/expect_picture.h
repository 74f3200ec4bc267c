#pragma once
// What both decoder tests share: the check that a file was accepted and gave the
// picture, and a store holding a picture for the builders.
#include <gtest/gtest.h>

#include "image/codecs/decoded_image.h"
#include "records/image_store.h"
#include "image_fixtures.h"

namespace zv::test {

inline void ExpectPicture(const DecodeResult& r, const Picture& want) {
    ASSERT_TRUE(r.accepted()) << "refusal " << static_cast<int>(r.refusal);
    EXPECT_EQ(r.image->width, want.width);
    EXPECT_EQ(r.image->height, want.height);
    EXPECT_EQ(r.image->pixels, want.pixels);
}

// A store holding the picture with the fixture palette in all 256 entries.
inline ImageStore StoreWith(const Picture& p) {
    ImageStore s;
    s.width = p.width;
    s.height = p.height;
    for (int y = 0; y < p.height; ++y)
        StoreRow(s, y, Bytes(p.pixels).subspan(static_cast<std::size_t>(y * p.width), static_cast<std::size_t>(p.width)));
    for (int i = 0; i < 256; ++i) {
        const Bgr c = FixtureColour(i);
        SetPaletteEntry(s, i, PaletteEntry6::FromBytes(c.b, c.g, c.r));
    }
    return s;
}

}  // namespace zv::test
