// SPDX-License-Identifier: MIT
#pragma once
// The GIF format as Zorvane reads and writes it, over bytes only, through giflib.
//
// Read: the first picture of a GIF87a or GIF89a file, with its local colour table or
// else the global one, interlaced or not; entries the table lacks are black. A
// picture smaller than the logical screen is read at its own size.
// Written: GIF89a with a global table of the store's 256 entries, one picture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/codecs/byte_view.h"
#include "image/codecs/decoded_image.h"
#include "image/codecs/written_image.h"

namespace zv {

struct ImageStore;

namespace gif {
// Byte offsets (from 0) of the header and the logical screen descriptor.
inline constexpr std::size_t kVersion = 3;  // "87a" or "89a"
inline constexpr std::size_t kWidth = 6;    // u16
inline constexpr std::size_t kHeight = 8;   // u16
inline constexpr std::size_t kPacked = 10;  // u8: bit 7 a global table, bits 0-2 its size
inline constexpr std::size_t kHeaderCells = 13;
}  // namespace gif

bool IsGifSignature(Bytes file);

// The logical screen's width and height, and the bits of its global colour table
// (8 without one).
HeaderFields GifHeaderFields(Bytes header);

DecodeResult DecodeGif(Bytes file);

std::vector<std::uint8_t> BuildGifFile(const ImageStore& s);
// giflib builds the file whole, so the writer writes it as one header.
inline constexpr FileLayout kGifLayout{.header = BuildGifFile};

}  // namespace zv
