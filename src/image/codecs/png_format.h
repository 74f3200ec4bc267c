// SPDX-License-Identifier: MIT
#pragma once
// The PNG format as Zorvane reads and writes it, over bytes only, through libpng.
//
// Read: palette pictures of 1, 2, 4 and 8 bits and gray pictures of the same depths
// (given the gray ramp of their depth as the palette), interlaced or not. Other
// colour types and 16-bit pictures are refused: reducing them to a palette of 256
// colours would change them. A transparency chunk is ignored; the colours stay.
// Written: an 8-bit palette picture whose PLTE is the store's 256 entries exactly, with
// no gamma or colour-space chunk that would have a viewer change the colours.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/codecs/byte_view.h"
#include "image/codecs/decoded_image.h"
#include "image/codecs/written_image.h"

namespace zv {

struct ImageStore;

namespace png {
// Byte offsets (from 0) of the signature and the IHDR chunk, which must come first.
inline constexpr std::size_t kSignatureBytes = 8;
inline constexpr std::size_t kIhdrType = 12;     // "IHDR"
inline constexpr std::size_t kWidth = 16;        // u32, big-endian
inline constexpr std::size_t kHeight = 20;       // u32, big-endian
inline constexpr std::size_t kBitDepth = 24;     // u8, bits per sample
inline constexpr std::size_t kColourType = 25;   // u8
inline constexpr std::size_t kInterlace = 28;    // u8, 0 none, 1 Adam7
inline constexpr std::size_t kHeaderCells = 33;  // signature and the whole IHDR chunk

inline constexpr std::uint8_t kTypeGray = 0;
inline constexpr std::uint8_t kTypeRgb = 2;
inline constexpr std::uint8_t kTypePalette = 3;
inline constexpr std::uint8_t kTypeGrayAlpha = 4;
inline constexpr std::uint8_t kTypeRgba = 6;

// zlib's level for the written files: measured over the batch's and the sample
// pictures, level 9 makes files under 1 % smaller than 6 for 5 to 50 % more time, and
// levels 1 and 3 files up to twice as large (docs/PERFORMANCE.md).
inline constexpr int kCompressionLevel = 6;
}  // namespace png

// Whether the bytes start with the PNG signature.
bool IsPngSignature(Bytes file);

// The header fields from the first 33 bytes: the width and height, and the bits per
// pixel (samples per pixel times the bit depth).
HeaderFields PngHeaderFields(Bytes header);

DecodeResult DecodePng(Bytes file);

// How the written rows are enlarged (for today's screens): each pixel `enlarge`
// times across and down, nearest neighbour; with `aspect` the rows are repeated
// further, six for every five, as the 4:3 screen of 320 x 200 stretched them (a
// 320 x 200 picture at 5 becomes 1600 x 1200).
struct PngEnlarging {
    int enlarge = 1;
    bool aspect = false;
};

// The size of the written picture for a store of w x h.
struct PngSize {
    std::uint32_t width = 0, height = 0;
};
PngSize EnlargedSize(int w, int h, const PngEnlarging& e);

// The whole file the writer writes for the store.
std::vector<std::uint8_t> BuildPngFile(const ImageStore& s, const PngEnlarging& e);
std::vector<std::uint8_t> BuildPngFile(const ImageStore& s);
// libpng builds the file whole, so the writer writes it as one header.
inline constexpr FileLayout kPngLayout{.header = BuildPngFile};

}  // namespace zv
