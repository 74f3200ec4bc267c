// SPDX-License-Identifier: MIT
#pragma once
// The PCX format as Zorvane reads and writes it, over bytes only.
//
// Read: run-length encoded (and, as some writers made them, unencoded) pictures of
// one plane of 8 bits with the 256-colour palette at the end of the file (a 0x0C
// mark and 768 bytes; without it the picture is gray, as the header's palette type
// says such files are), one plane of 1 bit, four planes of 1 bit (EGA) and one plane
// of 4 bits, these three with the header's 16-colour palette (where the header has
// none, a 1-bit file is black and white and a 16-colour one takes the adapter's
// standard 16 colours). Every picture becomes one
// palette entry a pixel, row 0 on top; the header's depth (bits times planes) is
// kept as the file gives it.
// Written: version 5, one plane of 8 bits, run-length encoded, the 256-colour
// palette at the end.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/codecs/byte_view.h"
#include "image/codecs/decoded_image.h"
#include "image/codecs/written_image.h"

namespace zv {

namespace pcx {
inline constexpr std::size_t kManufacturer = 0;    // u8, always 0x0A
inline constexpr std::size_t kVersion = 1;         // u8: 0, 2, 3, 4 or 5
inline constexpr std::size_t kEncoding = 2;        // u8: 1 run-length encoded, 0 raw
inline constexpr std::size_t kBitsPerPixel = 3;    // u8, bits of one pixel in one plane
inline constexpr std::size_t kXMin = 4;            // u16: the window, both ends inclusive
inline constexpr std::size_t kYMin = 6;            // u16
inline constexpr std::size_t kXMax = 8;            // u16
inline constexpr std::size_t kYMax = 10;           // u16
inline constexpr std::size_t kHorizontalDpi = 12;  // u16
inline constexpr std::size_t kVerticalDpi = 14;    // u16
inline constexpr std::size_t kHeaderPalette = 16;  // 16 entries of red, green, blue
inline constexpr std::size_t kPlanes = 65;         // u8
inline constexpr std::size_t kBytesPerLine = 66;   // u16, bytes of one plane of one row
inline constexpr std::size_t kPaletteInfo = 68;    // u16: 1 colour or black and white, 2 gray
inline constexpr std::size_t kHeaderSize = 128;

inline constexpr std::uint8_t kManufacturerMark = 0x0A;
inline constexpr std::uint8_t kVersionWithoutPalette = 3;
inline constexpr std::uint8_t kVersion5 = 5;
inline constexpr std::uint8_t kEncodingRaw = 0;
inline constexpr std::uint8_t kEncodingRle = 1;
inline constexpr std::uint8_t kPaletteMark = 0x0C;            // before the 256-colour palette
inline constexpr std::size_t kTrailingPaletteSize = 1 + 768;  // the mark and 256 entries
inline constexpr std::uint8_t kRunMark = 0xC0;                // the top two bits of a run byte
inline constexpr std::uint8_t kLongestRun = 63;
inline constexpr std::uint16_t kWrittenDpi = 72;
}  // namespace pcx

// A palette of 8-bit components: red, green, blue.
using Rgb8Palette = std::array<std::array<std::uint8_t, 3>, 256>;

// What the writer hands the encoder: the picture as rows of palette indexes and a
// palette of 8-bit components.
struct PcxPicture {
    int width = 0;   // 1 to 65535
    int height = 0;  // 1 to 65535
    Bytes pixels;    // row y is `width` indexes from pixels[y * rowStride]
    std::size_t rowStride = 0;
    Rgb8Palette palette{};
};

DecodeResult DecodePcx(Bytes file);
// The width, height and depth (bits per pixel times planes) of a 128-byte header.
HeaderFields PcxHeaderFields(Bytes header);
// The file starts as a PCX header does: the mark (0x0A), a known version, a known
// encoding and a depth of 1, 2, 4 or 8 bits a plane.
bool IsPcxMark(Bytes file);

std::vector<std::uint8_t> EncodePcx(const PcxPicture& picture);
// The store as a PCX file: its rows and the palette's 8-bit components unchanged.
std::vector<std::uint8_t> BuildPcxFile(const ImageStore& s);
inline constexpr FileLayout kPcxLayout{.header = BuildPcxFile};

}  // namespace zv
