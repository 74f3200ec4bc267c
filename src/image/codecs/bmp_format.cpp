// SPDX-License-Identifier: MIT
#include "image/codecs/bmp_format.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "image/codecs/written_image.h"
#include "records/image_store.h"

namespace zv {
namespace {

std::int64_t Low24(const std::array<std::uint8_t, bmp::kHeaderCells>& c, std::size_t offset) {
    return c[offset] + 256 * c[offset + 1] + 65536 * c[offset + 2];
}

// Info header sizes Zorvane knows how to read: the core header, and every header of
// 16 bytes or more, whose first fields all share one layout.
bool KnownInfoSize(std::uint32_t size) { return size == bmp::kCoreInfoSize || size >= 16; }

DecodeResult Refuse(const BmpHeader& h, Refusal why, std::string reason) {
    return Refused(h.fields, why, std::move(reason));
}

// Reads `count` palette entries of `entrySize` bytes (blue, green, red[, unused])
// starting at `start`; the entries beyond `count` stay black.
bool ReadPalette(Bytes file, std::uint64_t start, std::uint64_t count, std::uint64_t entrySize,
                 Palette& out) {
    if (!HasBytes(file, start, count * entrySize)) return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t at = start + i * entrySize;
        out[i] = PaletteEntry::FromBytes(file[at], file[at + 1], file[at + 2]);
    }
    return true;
}

// Bytes that hold one row of `width` pixels of `bits` each, before any padding.
std::uint64_t RowBytes(std::uint64_t width, int bits) {
    return (width * static_cast<std::uint64_t>(bits) + 7) / 8;
}

// Whether the file holds every pixel of uncompressed rows of `stride` bytes from
// `start`. The last row needs only its pixels, not the padding after them: writers
// that leave the padding off the end of the file are common, and nothing is lost.
bool HoldsRows(Bytes file, std::uint64_t start, std::uint64_t stride, int bits, const DecodedImage& img) {
    const auto w = static_cast<std::uint64_t>(img.width);
    const auto h = static_cast<std::uint64_t>(img.height);
    return HasBytes(file, start, stride * (h - 1) + RowBytes(w, bits));
}

// Uncompressed rows of `stride` bytes from `start`, in file order; the file holds
// them all (HoldsRows). Pixels of 1 and 4 bits are packed from the high bits of each
// byte down, the leftmost pixel first.
void DecodeRaw(Bytes file, std::uint64_t start, std::uint64_t stride, int bits, bool topDown,
               DecodedImage& img) {
    const auto w = static_cast<std::uint64_t>(img.width);
    const auto h = static_cast<std::uint64_t>(img.height);
    for (std::uint64_t r = 0; r < h; ++r) {
        const std::uint64_t y = topDown ? r : h - 1 - r;
        const Bytes stored = file.subspan(static_cast<std::size_t>(start + r * stride),
                                          static_cast<std::size_t>(RowBytes(w, bits)));
        const auto row = img.pixels.begin() + static_cast<std::ptrdiff_t>(y * w);
        if (bits == 8) {
            std::copy(stored.begin(), stored.end(), row);
            continue;
        }
        const unsigned perByte = 8 / static_cast<unsigned>(bits);
        const unsigned mask = (1u << bits) - 1;
        for (std::uint64_t x = 0; x < w; ++x) {
            const unsigned shift = 8 - static_cast<unsigned>(bits) * (1 + static_cast<unsigned>(x % perByte));
            row[static_cast<std::ptrdiff_t>(x)] =
                static_cast<std::uint8_t>((stored[x / perByte] >> shift) & mask);
        }
    }
}

// RLE8 and RLE4, bottom row first. A run repeats one byte: in RLE4 its two nibbles
// alternate, high first; an absolute run holds one pixel a byte (RLE8) or a nibble
// (RLE4), padded to an even number of bytes. Pixels the stream does not draw (skipped
// by a delta, or cut short by an end of line or an early end of the bitmap) are
// entry 0. Runs that reach past the right edge are clipped rather than wrapped onto
// the next row, and nothing past the last row is drawn. Gives the number of pixels
// drawn inside the picture, or nothing when the file ends before the stream's
// end-of-bitmap code: such a stream has lost its end, however much of it was drawn.
std::optional<std::uint64_t> DecodeRle(Bytes file, std::uint64_t pos, int bits, DecodedImage& img) {
    const std::int64_t w = img.width;
    const std::int64_t h = img.height;
    std::fill(img.pixels.begin(), img.pixels.end(), std::uint8_t{0});
    std::int64_t x = 0, r = 0;
    std::uint64_t drawn = 0;
    auto put = [&](std::uint8_t v) {
        if (x >= 0 && x < w && r >= 0 && r < h) {
            img.pixels[static_cast<std::size_t>((h - 1 - r) * w + x)] = v;
            ++drawn;
        }
        ++x;
    };
    // Pixel k of a byte: the byte itself in RLE8, its high then its low nibble in RLE4.
    auto pixel = [bits](std::uint8_t byte, int k) {
        if (bits == 8) return byte;
        return static_cast<std::uint8_t>(k % 2 == 0 ? byte >> 4 : byte & 0x0F);
    };
    const std::uint64_t n = file.size();
    while (pos + 1 < n) {
        const std::uint8_t count = file[pos];
        const std::uint8_t code = file[pos + 1];
        pos += 2;
        if (count > 0) {
            for (int k = 0; k < count; ++k) put(pixel(code, k));
        } else if (code == 0) {  // end of line
            x = 0;
            ++r;
        } else if (code == 1) {  // end of bitmap
            return drawn;
        } else if (code == 2) {  // delta: move right and up
            if (pos + 1 >= n) return std::nullopt;
            x += file[pos];
            r += file[pos + 1];
            pos += 2;
        } else {  // absolute run of `code` pixels, padded to an even number of bytes
            const std::uint64_t bytes = bits == 8 ? code : (code + 1u) / 2;
            if (!HasBytes(file, pos, bytes)) return std::nullopt;
            for (int k = 0; k < code; ++k)
                put(pixel(file[pos + static_cast<std::uint64_t>(bits == 8 ? k : k / 2)], k));
            pos += bytes + bytes % 2;
        }
    }
    return std::nullopt;
}

// The reason for a compression the reader does not decode.
std::string CompressionReason(std::uint32_t compression) {
    switch (compression) {
        case 3:
            return "bit-field BMP";
        case 4:
            return "JPEG in a BMP";
        case 5:
            return "PNG in a BMP";
        default:
            return "BMP compression " + std::to_string(compression);
    }
}

}  // namespace

BmpHeader ParseBmpHeader(const std::array<std::uint8_t, bmp::kHeaderCells>& c) {
    const Bytes b(c);
    BmpHeader h;
    h.pixelOffset = CellU32(b, bmp::kPixelOffset);
    h.infoSize = CellU32(b, bmp::kInfoSize);
    if (h.pixelOffset == 0) {
        h.oldLayout = true;
        h.fields.width = Low24(c, bmp::kWidth);
        h.fields.height = Low24(c, bmp::kHeight);
        h.fields.bitsPerPixel = c[bmp::kBitCount];
        return h;
    }
    if (h.infoSize == bmp::kCoreInfoSize) {
        h.core = true;
        h.fields.width = CellU16(b, bmp::kCoreWidth);
        h.fields.height = CellU16(b, bmp::kCoreHeight);
        h.fields.bitsPerPixel = CellU16(b, bmp::kCoreBitCount);
        return h;
    }
    const std::int64_t height = static_cast<std::int32_t>(CellU32(b, bmp::kHeight));
    h.fields.width = static_cast<std::int32_t>(CellU32(b, bmp::kWidth));
    h.fields.height = std::abs(height);
    h.topDown = height < 0;
    h.fields.bitsPerPixel = CellU16(b, bmp::kBitCount);
    if (h.infoSize >= 20) h.compression = CellU32(b, bmp::kCompression);
    if (h.infoSize >= 36) h.coloursUsed = CellU32(b, bmp::kColoursUsed);
    return h;
}

namespace {

// The palette and pixels of a file with an info header (or an OS/2 core header) into
// img; the refusal of a file that does not hold them soundly, or nothing.
std::optional<DecodeResult> ReadInfoLayout(const BmpHeader& h, Bytes file, DecodedImage& img) {
    const int bits = h.fields.bitsPerPixel;
    const auto w = static_cast<std::uint64_t>(img.width);
    const auto rows = static_cast<std::uint64_t>(img.height);
    if (!KnownInfoSize(h.infoSize)) return Refuse(h, Refusal::Layout, kDamagedHeader);
    const std::uint64_t paletteStart = std::uint64_t{bmp::kInfoStart} + h.infoSize;
    if (!HasBytes(file, 0, paletteStart)) return Refuse(h, Refusal::Truncated, kCutShort);
    const bool rle = h.compression == bmp::kCompressionRle8 || h.compression == bmp::kCompressionRle4;
    if (h.compression != bmp::kCompressionNone && !rle)
        return Refuse(h, Refusal::Compression, CompressionReason(h.compression));
    // RLE8 holds 8-bit pixels and RLE4 4-bit ones, and the format has no top-down
    // compressed bitmaps.
    if (rle && (bits != (h.compression == bmp::kCompressionRle8 ? 8 : 4) || h.topDown))
        return Refuse(h, Refusal::Layout, kDamagedHeader);
    // Pixels cannot start inside the headers.
    if (h.pixelOffset < paletteStart) return Refuse(h, Refusal::Layout, kDamagedHeader);
    // Pixels index at most 256 colours: a larger count is a damaged field.
    if (h.coloursUsed > 256) return Refuse(h, Refusal::Layout, "more than 256 colours");

    const std::uint64_t entrySize = h.core ? 3 : 4;
    // A colour count of 0 means a full palette for the depth, and the palette
    // never reaches into the pixels. A count above what the pixels can index is
    // kept as given: the entries are unused, and nothing of the file is lost.
    const std::uint64_t fullPalette = std::uint64_t{1} << bits;
    std::uint64_t entries = (h.core || h.coloursUsed == 0) ? fullPalette : h.coloursUsed;
    entries = std::min(entries, (h.pixelOffset - paletteStart) / entrySize);
    if (!ReadPalette(file, paletteStart, entries, entrySize, img.palette) || h.pixelOffset >= file.size())
        return Refuse(h, Refusal::Truncated, kCutShort);
    // A 1-bit picture without a palette is black on white, as such files are shown.
    if (bits == 1 && entries == 0) img.palette[1] = PaletteEntry::FromBytes(255, 255, 255);

    if (rle) {
        const auto drawn = DecodeRle(file, h.pixelOffset, bits, img);
        if (!drawn) return Refuse(h, Refusal::Truncated, kCutShort);
        // A stream that draws nothing (an end code alone) holds no picture: shown,
        // or converted, it would pass for a black one.
        if (*drawn == 0) return Refuse(h, Refusal::Layout, kNoPixelData);
    } else {
        std::uint64_t stride = BmpStride(RowBytes(w, bits));
        // Some DOS-era writers put a standard 40-byte header before rows of exactly
        // `width` bytes, unpadded. Only the file's length tells them apart: one that
        // ends exactly after such rows is read that way (padded rows would not fit
        // in it). Any other length keeps the padded rows.
        if (bits == 8 && h.infoSize == bmp::kInfoSize40 && h.pixelOffset == bmp::kFullPaletteOffset &&
            w % 4 != 0 && file.size() == bmp::kFullPaletteOffset + w * rows)
            stride = w;
        if (!HoldsRows(file, h.pixelOffset, stride, bits, img))
            return Refuse(h, Refusal::Truncated, kCutShort);
        DecodeRaw(file, h.pixelOffset, stride, bits, h.topDown, img);
    }
    return std::nullopt;
}

}  // namespace

DecodeResult DecodeBmp(Bytes file) {
    const BmpHeader h = ParseBmpHeader(HeaderCells<bmp::kHeaderCells>(file));
    if (file.size() < 2) return Refuse(h, Refusal::Truncated, kCutShort);
    if (file[0] != 'B' || file[1] != 'M') return Refuse(h, Refusal::Layout, "not a BMP file");
    // The fields the support rule looks at must all be in the file.
    const std::size_t fieldsEnd = h.oldLayout ? bmp::kHeaderCells
                                  : h.core    ? bmp::kCoreBitCount + 2
                                              : bmp::kBitCount + 2;
    if (file.size() < fieldsEnd) return Refuse(h, Refusal::Truncated, kCutShort);
    // Pixels of 1 and 4 bits are widened to one palette entry a pixel; the fixed
    // layout of earlier versions held 8-bit pixels only.
    const auto refused =
        h.oldLayout ? SupportRuleRefusal(h.fields, "BMP") : SupportRuleRefusal(h.fields, "BMP", {1, 4, 8});
    if (refused) return *refused;

    DecodedImage img;
    img.width = static_cast<int>(h.fields.width);
    img.height = static_cast<int>(h.fields.height);
    img.pixels.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height), 0);
    img.colourMode = 1;  // a BMP is always shown in the 256-colour mode
    img.storedBottomFirst = !h.topDown;
    const auto w = static_cast<std::uint64_t>(img.width);

    if (h.oldLayout) {
        // Earlier versions wrote these files whole, so a short one has lost its end.
        if (!ReadPalette(file, bmp::kOldPaletteStart, 256, 4, img.palette) ||
            !HoldsRows(file, bmp::kOldPixelStart, w, 8, img))
            return Refuse(h, Refusal::Truncated, kCutShort);
        DecodeRaw(file, bmp::kOldPixelStart, w, 8, false, img);
    } else if (auto unsound = ReadInfoLayout(h, file, img)) {
        return *unsound;
    }

    DecodeResult r;
    r.fields = h.fields;
    r.image = std::move(img);
    return r;
}

namespace {

// The header cells hold the header of a BMP file with a full info header: the last
// header read or written was a BMP's, so its resolution belongs to this image.
bool CellsHoldBmpInfoHeader(const ImageStore& s) {
    const auto& c = s.headerBytes;  // cell n is byte n, from 1
    const std::uint32_t infoSize =
        c[15] | (c[16] << 8) | (c[17] << 16) | (static_cast<std::uint32_t>(c[18]) << 24);
    return c[1] == 'B' && c[2] == 'M' && infoSize >= bmp::kInfoSize40;
}

}  // namespace

std::vector<std::uint8_t> BuildBmpHeader(const ImageStore& s) {
    const auto w = static_cast<std::uint32_t>(WrittenWidth(s));
    const auto h = static_cast<std::uint32_t>(WrittenHeight(s));
    const auto imageSize = static_cast<std::uint32_t>(BmpStride(w) * h);
    std::vector<std::uint8_t> out;
    out.reserve(bmp::kWrittenHeaderBytes);
    // File header.
    out.push_back('B');
    out.push_back('M');
    PutU32(out, static_cast<std::uint32_t>(bmp::kWrittenHeaderBytes) + imageSize);  // file size
    PutU32(out, 0);                                                                 // reserved
    PutU32(out, static_cast<std::uint32_t>(bmp::kWrittenHeaderBytes));              // pixel-data offset
    // Info header.
    PutU32(out, bmp::kInfoSize40);
    PutU32(out, w);
    PutU32(out, h);  // positive: bottom row first
    PutU16(out, 1);  // planes
    PutU16(out, 8);  // bits per pixel
    PutU32(out, bmp::kCompressionNone);
    PutU32(out, imageSize);
    if (CellsHoldBmpInfoHeader(s)) {
        for (std::size_t i = bmp::kXPelsPerMeter; i < bmp::kColoursUsed; ++i)
            out.push_back(s.headerBytes[i + 1]);
    } else {
        PutU32(out, 0);  // resolution unknown
        PutU32(out, 0);
    }
    PutU32(out, 256);  // colours used
    PutU32(out, 0);    // colours important: all
    // Palette: blue, green, red, unused.
    for (const PaletteEntry& e : s.paletteBytes) {
        out.push_back(e.blue);
        out.push_back(e.green);
        out.push_back(e.red);
        out.push_back(0);
    }
    return out;
}

void AppendBmpRow(std::vector<std::uint8_t>& out, const ImageStore& s, int y) {
    const int w = WrittenWidth(s);
    const auto& row = s.pixelRows[static_cast<std::size_t>(std::clamp(y, 0, kMaxHeight - 1))];
    out.insert(out.end(), row.begin(), row.begin() + w);
    out.resize(out.size() + static_cast<std::size_t>(BmpStride(static_cast<std::uint64_t>(w)) -
                                                     static_cast<std::uint64_t>(w)),
               0);
}

std::vector<std::uint8_t> BuildBmpFile(const ImageStore& s) { return BuildFile(kBmpLayout, s); }

}  // namespace zv
