// SPDX-License-Identifier: MIT
#pragma once
// The TGA format as Zorvane reads and writes it, over bytes only.
//
// Read: 8-bit colour-mapped images (type 1, and type 9 run-length encoded) with a
// colour map of 15-, 16-, 24- or 32-bit entries, and 8-bit gray images (types 3 and
// 11), which get a gray ramp as their palette. The identification field, the map's
// first entry and length, and the origin bits of the descriptor are honoured.
// Files written by earlier versions of Zorvane, recognised by a colour-map entry
// size of 18, are read in their fixed layout: 256 3-byte entries from byte 18, rows
// from byte 786, top row first whatever the descriptor says.
// Written: type 1, a 256-entry map of 24-bit entries, top-left origin.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/codecs/byte_view.h"
#include "image/codecs/decoded_image.h"
#include "image/codecs/written_image.h"

namespace zv {

struct ImageStore;

namespace tga {
inline constexpr std::size_t kIdLength = 0;      // u8
inline constexpr std::size_t kMapType = 1;       // u8: 0 none, 1 present
inline constexpr std::size_t kImageType = 2;     // u8
inline constexpr std::size_t kMapFirst = 3;      // u16
inline constexpr std::size_t kMapLength = 5;     // u16
inline constexpr std::size_t kMapEntrySize = 7;  // u8, bits
inline constexpr std::size_t kXOrigin = 8;       // u16
inline constexpr std::size_t kYOrigin = 10;      // u16
inline constexpr std::size_t kWidth = 12;        // u16
inline constexpr std::size_t kHeight = 14;       // u16
inline constexpr std::size_t kDepth = 16;        // u8, bits per pixel
inline constexpr std::size_t kDescriptor = 17;   // u8
inline constexpr std::size_t kHeaderSize = 18;
// The format's second version may end a file with a footer of 26 bytes: two offsets
// and a signature.
inline constexpr std::size_t kFooterSize = 26;

inline constexpr std::uint8_t kTypeColourMapped = 1;
inline constexpr std::uint8_t kTypeGray = 3;
inline constexpr std::uint8_t kTypeColourMappedRle = 9;
inline constexpr std::uint8_t kTypeGrayRle = 11;

inline constexpr std::uint8_t kDescriptorRightToLeft = 0x10;
inline constexpr std::uint8_t kDescriptorTopFirst = 0x20;

inline constexpr std::uint8_t kOldMapEntrySize = 18;  // what earlier versions wrote
inline constexpr std::size_t kOldMapStart = 18;
inline constexpr std::size_t kOldPixelStart = 786;

inline constexpr std::size_t kWrittenHeaderBytes = 786;  // 18 + 256 * 3
}  // namespace tga

struct TgaHeader {
    bool oldLayout = false;
    std::uint8_t idLength = 0, mapType = 0, imageType = 0, mapEntrySize = 0, descriptor = 0;
    std::uint16_t mapFirst = 0, mapLength = 0;
    HeaderFields fields;
};

// Reads the header fields from the 18 header cells (32 where the file is short).
TgaHeader ParseTgaHeader(const std::array<std::uint8_t, tga::kHeaderSize>& cells);

DecodeResult DecodeTga(Bytes file);

// The 18 header bytes and the 768-byte colour map the writer puts before the rows.
std::vector<std::uint8_t> BuildTgaHeader(const ImageStore& s);
void AppendTgaRow(std::vector<std::uint8_t>& out, const ImageStore& s, int y);
std::vector<std::uint8_t> BuildTgaFile(const ImageStore& s);
// The written file as the writer lays it out: header, rows.
inline constexpr FileLayout kTgaLayout{.header = BuildTgaHeader, .row = AppendTgaRow, .bottomFirst = false};

}  // namespace zv
