// SPDX-License-Identifier: MIT
#pragma once
// What both decoder tests share: the check that a file was accepted and gave the
// picture.
#include <gtest/gtest.h>

#include "image/codecs/decoded_image.h"
#include "support/picture_files.h"
#include "support/picture_store.h"

namespace zv::test {

inline void ExpectPicture(const DecodeResult& r, const Picture& want) {
    ASSERT_TRUE(r.accepted()) << "refusal " << static_cast<int>(r.refusal);
    EXPECT_EQ(r.image->width, want.width);
    EXPECT_EQ(r.image->height, want.height);
    EXPECT_EQ(r.image->pixels, want.pixels);
}

}  // namespace zv::test
