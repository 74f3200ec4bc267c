// SPDX-License-Identifier: MIT
#pragma once
// The BMP format as Zorvane reads and writes it, over bytes only (no files, no
// screen): header parsing, decoding to a picture, and building a file from the store.
//
// Read: the standard 1-, 4- and 8-bit formats (core 12-byte headers with 3-byte
// palette entries, and info headers of 16 bytes or more: 40, 52, 56, 64, 108, 124),
// the palette after the info header with as many entries as the colour count says
// (the rest of the 256 black), the pixels from the pixel-data offset, rows padded to
// 4 bytes, bottom-up or top-down, uncompressed, RLE8 (8-bit) or RLE4 (4-bit). Pixels
// of 1 and 4 bits become one palette entry a pixel; the header fields stay as the
// file gives them. 8-bit files whose rows are unpadded behind a standard header are
// told by their length (see DecodeBmp). Files written by earlier versions of Zorvane, which left the
// pixel-data offset 0, are read in their own fixed layout (see below).
// Written: a standard 40-byte-header file with a 256-entry palette.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/codecs/byte_view.h"
#include "image/codecs/decoded_image.h"
#include "image/codecs/written_image.h"

namespace zv {

struct ImageStore;

// Byte offsets (from 0) of the file header and the info header fields.
namespace bmp {
inline constexpr std::size_t kFileSize = 2;      // u32
inline constexpr std::size_t kPixelOffset = 10;  // u32
inline constexpr std::size_t kInfoSize = 14;     // u32, size of the info header
inline constexpr std::size_t kInfoStart = 14;
// Info headers of 16 bytes and more.
inline constexpr std::size_t kWidth = 18;        // i32
inline constexpr std::size_t kHeight = 22;       // i32, negative: rows stored top first
inline constexpr std::size_t kPlanes = 26;       // u16
inline constexpr std::size_t kBitCount = 28;     // u16
inline constexpr std::size_t kCompression = 30;  // u32, present from 20 bytes of info header
inline constexpr std::size_t kImageSize = 34;    // u32
inline constexpr std::size_t kXPelsPerMeter = 38;
inline constexpr std::size_t kYPelsPerMeter = 42;
inline constexpr std::size_t kColoursUsed = 46;  // u32, present from 36 bytes of info header
inline constexpr std::size_t kColoursImportant = 50;
// The 12-byte core header.
inline constexpr std::size_t kCoreWidth = 18;     // u16
inline constexpr std::size_t kCoreHeight = 20;    // u16
inline constexpr std::size_t kCoreBitCount = 24;  // u16
inline constexpr std::uint32_t kCoreInfoSize = 12;
inline constexpr std::uint32_t kInfoSize40 = 40;

inline constexpr std::size_t kHeaderCells = 54;  // the header bytes the store keeps
inline constexpr std::uint32_t kCompressionNone = 0;
inline constexpr std::uint32_t kCompressionRle8 = 1;
inline constexpr std::uint32_t kCompressionRle4 = 2;
// Where the pixels start after a 40-byte info header and a full 256-entry palette.
inline constexpr std::uint64_t kFullPaletteOffset = 1078;

// The fixed layout of files from earlier versions: palette at 54, rows of exactly
// `width` bytes from 1078, bottom row first; width, height and depth from the low
// bytes of their fields.
inline constexpr std::size_t kOldPaletteStart = 54;
inline constexpr std::size_t kOldPixelStart = 1078;

inline constexpr std::size_t kWrittenHeaderBytes = 1078;  // 14 + 40 + 256 * 4
}  // namespace bmp

struct BmpHeader {
    bool oldLayout = false;  // pixel-data offset 0, as earlier versions wrote it
    bool core = false;       // 12-byte header: 16-bit sizes, 3-byte palette entries
    bool topDown = false;
    std::uint32_t infoSize = 0;
    std::uint32_t pixelOffset = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    HeaderFields fields;
};

// Reads the header fields from the 54 header cells. Never fails: unknown header
// sizes are read as the 40-byte header, and the decoder refuses them.
BmpHeader ParseBmpHeader(const std::array<std::uint8_t, bmp::kHeaderCells>& cells);

// Decodes a whole BMP file (or its first bytes, up to the read limit).
DecodeResult DecodeBmp(Bytes file);

// The 1078 bytes of header and palette the writer puts before the rows.
std::vector<std::uint8_t> BuildBmpHeader(const ImageStore& s);
// One stored row of the written file: row `y` of the store, padded with 0 to 4 bytes.
void AppendBmpRow(std::vector<std::uint8_t>& out, const ImageStore& s, int y);
// The whole file the writer writes for the store.
std::vector<std::uint8_t> BuildBmpFile(const ImageStore& s);
// The written file as the writer lays it out: header, rows.
inline constexpr FileLayout kBmpLayout{.header = BuildBmpHeader, .row = AppendBmpRow, .bottomFirst = true};
// Bytes of one stored row: the width padded to a multiple of 4.
inline std::uint64_t BmpStride(std::uint64_t width) { return (width + 3) / 4 * 4; }

}  // namespace zv
