// SPDX-License-Identifier: MIT
#include "image/codecs/tga_format.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "image/codecs/written_image.h"
#include "records/image_store.h"

namespace zv {
namespace {

DecodeResult Refuse(const TgaHeader& h, Refusal why, std::string reason) {
    return Refused(h.fields, why, std::move(reason));
}

bool IsColourMapped(std::uint8_t type) {
    return type == tga::kTypeColourMapped || type == tga::kTypeColourMappedRle;
}
bool IsGray(std::uint8_t type) { return type == tga::kTypeGray || type == tga::kTypeGrayRle; }
bool IsRle(std::uint8_t type) { return type == tga::kTypeColourMappedRle || type == tga::kTypeGrayRle; }

std::uint64_t EntryBytes(std::uint8_t entryBits) { return (std::uint64_t{entryBits} + 7) / 8; }

// Colour-map entry `i` (bytes from `at`) of `bits` bits: 15 and 16 bits are packed
// 5-5-5 with blue lowest; 24 and 32 are blue, green, red[, alpha].
PaletteEntry MapEntry(Bytes file, std::uint64_t at, std::uint8_t bits) {
    if (bits == 15 || bits == 16) {
        const int v = file[at] | (file[at + 1] << 8);
        return PaletteEntry::FromFiveBit(v & 31, (v >> 5) & 31, (v >> 10) & 31);
    }
    return PaletteEntry::FromBytes(file[at], file[at + 1], file[at + 2]);
}

// Places stream pixel `i` (file order) into the picture by the descriptor's origin.
struct Placement {
    std::uint64_t w, h;
    bool topFirst, rightToLeft;
    std::size_t operator()(std::uint64_t i) const {
        const std::uint64_t r = i / w, c = i % w;
        const std::uint64_t y = topFirst ? r : h - 1 - r;
        const std::uint64_t x = rightToLeft ? w - 1 - c : c;
        return static_cast<std::size_t>(y * w + x);
    }
};

// How a pixel stream ended.
enum class Stream { Complete, CutShort, Overlong };

// Decodes the pixels into the picture and notes whether any is above 15 (such an
// image needs the 256-colour mode). Raw pixels must all be in the file; a run-length
// stream must give exactly the picture's pixels: one that ends early has lost its
// end, and a packet that runs past the last pixel is damaged. Packets may run across
// the end of a row; the stream is one run of pixels.
Stream DecodePixels(Bytes file, std::uint64_t pos, bool rle, const Placement& place, DecodedImage& img,
                    bool& above15) {
    const std::uint64_t total = place.w * place.h;
    const std::uint64_t n = file.size();
    above15 = false;
    auto put = [&](std::uint64_t i, std::uint8_t v) {
        img.pixels[place(i)] = v;
        above15 = above15 || v > 15;
    };
    if (!rle) {
        if (!HasBytes(file, pos, total)) return Stream::CutShort;
        // Row by row: each stored row is a run of bytes copied whole to its place.
        for (std::uint64_t r = 0; r < place.h; ++r) {
            const Bytes stored =
                file.subspan(static_cast<std::size_t>(pos + r * place.w), static_cast<std::size_t>(place.w));
            const auto row = img.pixels.begin() +
                             static_cast<std::ptrdiff_t>((place.topFirst ? r : place.h - 1 - r) * place.w);
            if (place.rightToLeft)
                std::copy(stored.begin(), stored.end(),
                          std::make_reverse_iterator(row + static_cast<std::ptrdiff_t>(place.w)));
            else
                std::copy(stored.begin(), stored.end(), row);
        }
        above15 = std::any_of(file.begin() + static_cast<std::ptrdiff_t>(pos),
                              file.begin() + static_cast<std::ptrdiff_t>(pos + total),
                              [](std::uint8_t v) { return v > 15; });
        return Stream::Complete;
    }
    std::uint64_t i = 0;
    while (i < total) {
        if (pos >= n) return Stream::CutShort;
        const std::uint8_t packet = file[pos++];
        const std::uint64_t count = (packet & 0x7Fu) + 1;
        if (i + count > total) return Stream::Overlong;
        if (packet & 0x80u) {
            if (pos >= n) return Stream::CutShort;
            const std::uint8_t v = file[pos++];
            for (std::uint64_t k = 0; k < count; ++k) put(i++, v);
        } else {
            if (!HasBytes(file, pos, count)) return Stream::CutShort;
            for (std::uint64_t k = 0; k < count; ++k) put(i++, file[pos++]);
        }
    }
    return Stream::Complete;
}

// Whether the file ends with the footer of the format's second version.
bool HasFooter(Bytes file) {
    constexpr std::string_view kSignature{"TRUEVISION-XFILE.\0", 18};
    if (file.size() < tga::kFooterSize) return false;
    const Bytes tail = file.last(kSignature.size());
    return std::equal(tail.begin(), tail.end(), kSignature.begin(),
                      [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
}

// The reason for an image type the reader does not decode.
std::string ImageTypeReason(std::uint8_t type) {
    switch (type) {
        case 0:
            return "TGA without a picture";
        case 2:
        case 10:
            return "true-colour TGA";
        default:
            return "TGA image type " + std::to_string(type);
    }
}

}  // namespace

TgaHeader ParseTgaHeader(const std::array<std::uint8_t, tga::kHeaderSize>& c) {
    const Bytes b(c);
    TgaHeader h;
    h.idLength = c[tga::kIdLength];
    h.mapType = c[tga::kMapType];
    h.imageType = c[tga::kImageType];
    h.mapFirst = CellU16(b, tga::kMapFirst);
    h.mapLength = CellU16(b, tga::kMapLength);
    h.mapEntrySize = c[tga::kMapEntrySize];
    h.descriptor = c[tga::kDescriptor];
    h.fields.width = CellU16(b, tga::kWidth);
    h.fields.height = CellU16(b, tga::kHeight);
    h.fields.bitsPerPixel = c[tga::kDepth];
    h.oldLayout = h.mapEntrySize == tga::kOldMapEntrySize;
    return h;
}

DecodeResult DecodeTga(Bytes file) {
    const TgaHeader h = ParseTgaHeader(HeaderCells<tga::kHeaderSize>(file));
    if (file.size() < tga::kHeaderSize) return Refuse(h, Refusal::Truncated, kCutShort);
    if (auto refused = SupportRuleRefusal(h.fields, "TGA")) return *refused;

    DecodedImage img;
    img.width = static_cast<int>(h.fields.width);
    img.height = static_cast<int>(h.fields.height);
    img.pixels.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height), 0);
    Placement place{static_cast<std::uint64_t>(img.width), static_cast<std::uint64_t>(img.height), true,
                    false};
    std::uint64_t pixelStart = 0;
    bool rle = false;

    if (h.oldLayout) {
        const std::uint64_t mapBytes = 256 * 3;
        if (!HasBytes(file, tga::kOldMapStart, mapBytes)) return Refuse(h, Refusal::Truncated, kCutShort);
        for (std::uint64_t i = 0; i < 256; ++i)
            img.palette[i] = MapEntry(file, tga::kOldMapStart + 3 * i, 24);
        pixelStart = tga::kOldPixelStart;
    } else {
        if (!IsColourMapped(h.imageType) && !IsGray(h.imageType))
            return Refuse(h, Refusal::Compression, ImageTypeReason(h.imageType));
        if (h.mapType > 1) return Refuse(h, Refusal::Layout, kDamagedHeader);
        const std::uint64_t mapStart = tga::kHeaderSize + std::uint64_t{h.idLength};
        const std::uint64_t mapBytes =
            h.mapType == 1 ? std::uint64_t{h.mapLength} * EntryBytes(h.mapEntrySize) : 0;
        if (!HasBytes(file, mapStart, mapBytes)) return Refuse(h, Refusal::Truncated, kCutShort);
        if (IsColourMapped(h.imageType)) {
            const auto bits = h.mapEntrySize;
            if (h.mapType != 1 || (bits != 15 && bits != 16 && bits != 24 && bits != 32))
                return Refuse(h, Refusal::Layout, kDamagedHeader);
            // Pixel value v selects map entry v - first; values outside the map are black.
            for (std::uint64_t v = h.mapFirst; v < 256 && v < std::uint64_t{h.mapFirst} + h.mapLength; ++v)
                img.palette[v] = MapEntry(file, mapStart + (v - h.mapFirst) * EntryBytes(bits), bits);
        } else {
            img.palette = GrayRamp();
        }
        pixelStart = mapStart + mapBytes;
        rle = IsRle(h.imageType);
        place.topFirst = (h.descriptor & tga::kDescriptorTopFirst) != 0;
        place.rightToLeft = (h.descriptor & tga::kDescriptorRightToLeft) != 0;
    }

    // A file with nothing between its map and its end (or its footer) holds no
    // picture. The stream itself is read up to the end of the file: some writers let
    // their last packet reach into the footer's first bytes, and other readers take it.
    const std::uint64_t pixelEnd = file.size() - (HasFooter(file) ? tga::kFooterSize : 0);
    if (pixelStart >= pixelEnd) return Refuse(h, Refusal::Layout, kNoPixelData);

    img.storedBottomFirst = !place.topFirst;
    bool above15 = false;
    switch (DecodePixels(file, pixelStart, rle, place, img, above15)) {
        case Stream::Complete:
            break;
        case Stream::CutShort:
            return Refuse(h, Refusal::Truncated, kCutShort);
        case Stream::Overlong:
            return Refuse(h, Refusal::Layout, "damaged run-length data");
    }
    img.colourMode = above15 ? 1 : 0;

    DecodeResult r;
    r.fields = h.fields;
    r.image = std::move(img);
    return r;
}

std::vector<std::uint8_t> BuildTgaHeader(const ImageStore& s) {
    std::vector<std::uint8_t> out;
    out.reserve(tga::kWrittenHeaderBytes);
    out.push_back(0);                       // no identification field
    out.push_back(1);                       // a colour map is present
    out.push_back(tga::kTypeColourMapped);  // uncompressed, colour-mapped
    PutU16(out, 0);                         // first map entry
    PutU16(out, 256);                       // map length
    out.push_back(24);                      // map entry size: blue, green, red
    PutU16(out, 0);                         // x origin
    PutU16(out, 0);                         // y origin
    PutU16(out, static_cast<std::uint32_t>(WrittenWidth(s)));
    PutU16(out, static_cast<std::uint32_t>(WrittenHeight(s)));
    out.push_back(8);                         // bits per pixel
    out.push_back(tga::kDescriptorTopFirst);  // rows stored top row first
    for (const PaletteEntry& e : s.paletteBytes) {
        out.push_back(e.blue);
        out.push_back(e.green);
        out.push_back(e.red);
    }
    return out;
}

void AppendTgaRow(std::vector<std::uint8_t>& out, const ImageStore& s, int y) {
    const auto& row = s.pixelRows[static_cast<std::size_t>(std::clamp(y, 0, kMaxHeight - 1))];
    out.insert(out.end(), row.begin(), row.begin() + WrittenWidth(s));
}

std::vector<std::uint8_t> BuildTgaFile(const ImageStore& s) { return BuildFile(kTgaLayout, s); }

}  // namespace zv
