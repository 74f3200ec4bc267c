// SPDX-License-Identifier: MIT
#pragma once
// What every decode must satisfy, whatever the bytes: a refusal carries no picture;
// an accepted picture fits the store, and the store written out by Zorvane's own
// writer decodes back to the same picture.
#include <cstdlib>

#include "image/codecs/decoded_image.h"
#include "records/image_store.h"

namespace zv::fuzz {

template <typename Build, typename Decode>
void CheckDecode(const DecodeResult& r, Build build, Decode decode) {
    if (!r.accepted()) {
        if (r.image) std::abort();
        return;
    }
    const DecodedImage& img = *r.image;
    if (img.width < 0 || img.width > kMaxWidth || img.height < 0 || img.height > kMaxHeight) std::abort();
    if (img.pixels.size() != static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height))
        std::abort();
    static ImageStore store;  // large: kept out of the stack
    store.width = img.width;
    store.height = img.height;
    for (int y = 0; y < img.height; ++y)
        StoreRow(store, y,
                 std::span<const std::uint8_t>(img.pixels)
                     .subspan(static_cast<std::size_t>(y * img.width), static_cast<std::size_t>(img.width)));
    for (int i = 0; i < 256; ++i) SetPaletteEntry(store, i, img.palette[static_cast<std::size_t>(i)]);
    const auto bytes = build(store);
    const DecodeResult back = decode(bytes);
    if (!back.accepted() || back.image->pixels != img.pixels || back.image->palette != img.palette)
        std::abort();
}

}  // namespace zv::fuzz
