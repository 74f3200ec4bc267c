#pragma once
// The check both decoder tests make: the file was accepted and gave the picture.
#include <gtest/gtest.h>

#include "image/decoded_image.h"
#include "image_fixtures.h"

namespace zv::test {

inline void ExpectPicture(const DecodeResult& r, const Picture& want) {
    ASSERT_TRUE(r.accepted()) << "refusal " << static_cast<int>(r.refusal);
    EXPECT_EQ(r.image->width, want.width);
    EXPECT_EQ(r.image->height, want.height);
    EXPECT_EQ(r.image->pixels, want.pixels);
}

}  // namespace zv::test
