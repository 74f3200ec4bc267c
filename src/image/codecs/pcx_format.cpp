// SPDX-License-Identifier: MIT
#include "image/codecs/pcx_format.h"

#include <algorithm>
#include <optional>
#include <string>

namespace zv {
namespace {

struct PcxHeader {
    std::uint8_t version = 0, encoding = 0, bitsPerPixel = 0, planes = 0;
    std::uint16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0, bytesPerLine = 0;
    HeaderFields fields;  // depth: bits per pixel times planes
};

PcxHeader ParsePcxHeader(Bytes file) {
    const auto cells = HeaderCells<pcx::kHeaderSize>(file);
    const Bytes c(cells);
    PcxHeader h;
    h.version = c[pcx::kVersion];
    h.encoding = c[pcx::kEncoding];
    h.bitsPerPixel = c[pcx::kBitsPerPixel];
    h.planes = c[pcx::kPlanes];
    h.xMin = CellU16(c, pcx::kXMin);
    h.yMin = CellU16(c, pcx::kYMin);
    h.xMax = CellU16(c, pcx::kXMax);
    h.yMax = CellU16(c, pcx::kYMax);
    h.bytesPerLine = CellU16(c, pcx::kBytesPerLine);
    // The window's ends are inclusive; one whose end lies before its start is
    // damaged, and the sizes say so by going negative.
    h.fields.width = std::int64_t{h.xMax} - h.xMin + 1;
    h.fields.height = std::int64_t{h.yMax} - h.yMin + 1;
    h.fields.bitsPerPixel = h.bitsPerPixel * h.planes;
    return h;
}

DecodeResult Refuse(const PcxHeader& h, Refusal why, std::string reason) {
    return Refused(h.fields, why, std::move(reason));
}

// The 16 colours of the EGA and VGA text modes, as red, green, blue.
constexpr std::uint8_t kStandardColours[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Every palette entry of a PCX file comes through here, from its 8-bit components.
PaletteEntry Entry(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return PaletteEntry::FromBytes(blue, green, red);
}

// The layouts the decoder knows: bits per pixel in one plane, and planes.
bool KnownLayout(const PcxHeader& h) {
    return (h.bitsPerPixel == 8 && h.planes == 1) || (h.bitsPerPixel == 4 && h.planes == 1) ||
           (h.bitsPerPixel == 1 && (h.planes == 1 || h.planes == 4));
}

// Unpacks scan line `y` (`planes` lines of `bytesPerLine` bytes) into row `y` of the
// picture, one palette entry a pixel. Bytes past the picture's width are padding.
void UnpackRow(const std::uint8_t* line, const PcxHeader& h, std::size_t y, DecodedImage& img) {
    const auto w = static_cast<std::size_t>(img.width);
    const std::size_t bpl = h.bytesPerLine;
    std::uint8_t* row = img.pixels.data() + y * w;
    if (h.bitsPerPixel == 8) {
        std::copy_n(line, w, row);
    } else if (h.bitsPerPixel == 4) {
        for (std::size_t x = 0; x < w; ++x)
            row[x] = static_cast<std::uint8_t>(x % 2 == 0 ? line[x / 2] >> 4 : line[x / 2] & 0x0F);
    } else {  // 1 bit in each plane: plane p gives bit p of the entry
        for (std::size_t x = 0; x < w; ++x) {
            std::uint8_t v = 0;
            for (std::size_t p = 0; p < h.planes; ++p)
                v |= static_cast<std::uint8_t>(((line[p * bpl + x / 8] >> (7 - x % 8)) & 1) << p);
            row[x] = v;
        }
    }
}

}  // namespace

namespace {

// The refusal of a file whose header the decoder cannot read pictures from, or
// nothing when the header is sound.
std::optional<DecodeResult> HeaderRefusal(const PcxHeader& h, Bytes file) {
    if (file.empty()) return Refuse(h, Refusal::Truncated, kCutShort);
    if (file[pcx::kManufacturer] != pcx::kManufacturerMark)
        return Refuse(h, Refusal::Layout, "not a PCX file");
    if (file.size() < pcx::kHeaderSize) return Refuse(h, Refusal::Truncated, kCutShort);
    if (h.fields.width <= 0 || h.fields.height <= 0) return Refuse(h, Refusal::Layout, kDamagedHeader);
    if (auto refused = SupportRuleRefusal(h.fields, "PCX", {1, 4, 8})) return *refused;
    if (!KnownLayout(h))
        return Refuse(
            h, Refusal::SupportRule,
            std::to_string(h.planes) + "-plane " + std::to_string(h.fields.bitsPerPixel) + "-bit PCX");
    if (h.encoding != pcx::kEncodingRle && h.encoding != pcx::kEncodingRaw)
        return Refuse(h, Refusal::Compression, "PCX encoding " + std::to_string(h.encoding));
    // A plane's line must hold the row's pixels. The format asks for an even count;
    // writers that give an odd one are common, and their files read as they meant.
    const auto w = static_cast<std::uint64_t>(h.fields.width);
    if (h.bytesPerLine < (w * h.bitsPerPixel + 7) / 8) return Refuse(h, Refusal::Layout, kDamagedHeader);
    return std::nullopt;
}

// The picture's palette into img. An 8-bit file's palette stands at its end, where
// the encoded lines then end (*dataEnd); true when such a file has none and is gray.
bool ReadPalette(const PcxHeader& h, Bytes file, DecodedImage& img, std::uint64_t* dataEnd) {
    if (h.bitsPerPixel == 8) {
        const bool trailing = file.size() >= pcx::kHeaderSize + pcx::kTrailingPaletteSize &&
                              file[file.size() - pcx::kTrailingPaletteSize] == pcx::kPaletteMark;
        if (trailing) {
            *dataEnd -= pcx::kTrailingPaletteSize;
            const Bytes p = file.last(768);
            for (std::size_t i = 0; i < 256; ++i)
                img.palette[i] = Entry(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
            return false;
        }
        // Without the palette at its end the picture is gray, as early 8-bit files
        // (palette type 2) were; unless the palette's mark follows the lines and the
        // palette was cut short (DecodePcx).
        for (std::size_t i = 0; i < 256; ++i) {
            const auto level = static_cast<std::uint8_t>(i);
            img.palette[i] = Entry(level, level, level);
        }
        return true;
    }
    if (h.bitsPerPixel == 1 && h.planes == 1 &&
        (h.version == pcx::kVersionWithoutPalette ||
         std::equal(file.begin() + pcx::kHeaderPalette, file.begin() + pcx::kHeaderPalette + 3,
                    file.begin() + pcx::kHeaderPalette + 3))) {
        // No palette in the header (the version says so, or its two colours are one):
        // black and white.
        img.palette[1] = Entry(255, 255, 255);
    } else if (h.version == pcx::kVersionWithoutPalette ||
               std::all_of(file.begin() + pcx::kHeaderPalette, file.begin() + pcx::kHeaderPalette + 48,
                           [](std::uint8_t v) { return v == 0; })) {
        // A 16-colour file without a palette in its header (the version says so, or
        // the writer left it blank) was drawn in the adapter's standard colours.
        for (std::size_t i = 0; i < 16; ++i) {
            const auto& c = kStandardColours[i];
            img.palette[i] = Entry(c[0], c[1], c[2]);
        }
    } else {
        // The header's palette, as far as the pixels can index it.
        const std::size_t entries = std::size_t{1} << h.fields.bitsPerPixel;
        for (std::size_t i = 0; i < entries; ++i) {
            const std::size_t at = pcx::kHeaderPalette + 3 * i;
            img.palette[i] = Entry(file[at], file[at + 1], file[at + 2]);
        }
    }
    return false;
}

// The scan lines into img, from the header's end up to dataEnd; *pos is left where
// they end. False when the file ends before the last line.
//
// The lines are read as one stream: a run that crosses the end of a plane's line or
// of a whole scan line goes on into the next one, as many writers' runs do and common
// readers take; nothing reaches past the last line. One scan line is held at a time,
// so a header's long lines cost no more than one of them.
bool ReadLines(const PcxHeader& h, Bytes file, std::uint64_t dataEnd, DecodedImage& img, std::uint64_t* pos) {
    const auto height = static_cast<std::size_t>(img.height);
    const std::size_t lineBytes = std::size_t{h.bytesPerLine} * h.planes;
    *pos = pcx::kHeaderSize;
    if (h.encoding == pcx::kEncodingRaw) {
        if (!HasBytes(file.first(static_cast<std::size_t>(dataEnd)), *pos, std::uint64_t{lineBytes} * height))
            return false;
        for (std::size_t y = 0; y < height; ++y) UnpackRow(file.data() + *pos + y * lineBytes, h, y, img);
        *pos += std::uint64_t{lineBytes} * height;
        return true;
    }
    std::vector<std::uint8_t> line(lineBytes, 0);
    std::size_t y = 0, filled = 0;
    auto put = [&](std::uint8_t v, std::uint64_t count) {
        while (count > 0 && y < height) {
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, lineBytes - filled));
            std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(filled), n, v);
            filled += n;
            count -= n;
            if (filled == lineBytes) {
                UnpackRow(line.data(), h, y++, img);
                filled = 0;
            }
        }
    };
    while (y < height) {
        if (*pos >= dataEnd) return false;
        const std::uint8_t b = file[(*pos)++];
        if ((b & pcx::kRunMark) != pcx::kRunMark) {
            put(b, 1);
            continue;
        }
        if (*pos >= dataEnd) return false;
        put(file[(*pos)++], b & pcx::kLongestRun);
    }
    return true;
}

}  // namespace

DecodeResult DecodePcx(Bytes file) {
    const PcxHeader h = ParsePcxHeader(file);
    if (auto refused = HeaderRefusal(h, file)) return *refused;

    DecodedImage img;
    img.width = static_cast<int>(h.fields.width);
    img.height = static_cast<int>(h.fields.height);
    img.pixels.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height), 0);
    img.colourMode = 1;
    img.storedBottomFirst = false;

    std::uint64_t dataEnd = file.size();
    const bool grayForLack = ReadPalette(h, file, img, &dataEnd);
    std::uint64_t pos = 0;
    if (!ReadLines(h, file, dataEnd, img, &pos)) return Refuse(h, Refusal::Truncated, kCutShort);
    if (grayForLack && pos < file.size() && file[pos] == pcx::kPaletteMark)
        return Refuse(h, Refusal::Truncated, kCutShort);
    // Lines followed by exactly a palette's bytes whose mark is wrong: the palette is
    // there but damaged, and reading the picture gray would change every colour.
    if (grayForLack && file.size() - pos == pcx::kTrailingPaletteSize)
        return Refuse(h, Refusal::Layout, "damaged palette");

    DecodeResult r;
    r.fields = h.fields;
    r.image = std::move(img);
    return r;
}

namespace {

// One plane's line, run-length encoded: runs of up to 63 equal bytes, and single
// bytes as themselves unless their top two bits are set (those would read as a run).
void AppendEncodedLine(std::vector<std::uint8_t>& out, const std::uint8_t* line, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < pcx::kLongestRun && line[i + run] == line[i]) ++run;
        if (run > 1 || (line[i] & pcx::kRunMark) == pcx::kRunMark)
            out.push_back(static_cast<std::uint8_t>(pcx::kRunMark | run));
        out.push_back(line[i]);
        i += run;
    }
}

}  // namespace

std::vector<std::uint8_t> EncodePcx(const PcxPicture& p) {
    const auto w = static_cast<std::size_t>(std::max(p.width, 1));
    const auto h = static_cast<std::size_t>(std::max(p.height, 1));
    const std::size_t bytesPerLine = (w + 1) / 2 * 2;  // even, as the format asks
    std::vector<std::uint8_t> out;
    out.reserve(pcx::kHeaderSize + 2 * bytesPerLine * h + pcx::kTrailingPaletteSize);
    out.push_back(pcx::kManufacturerMark);
    out.push_back(pcx::kVersion5);
    out.push_back(pcx::kEncodingRle);
    out.push_back(8);                                // bits per pixel in the plane
    PutU16(out, 0);                                  // window: x min
    PutU16(out, 0);                                  // y min
    PutU16(out, static_cast<std::uint32_t>(w - 1));  // x max, inclusive
    PutU16(out, static_cast<std::uint32_t>(h - 1));  // y max, inclusive
    PutU16(out, pcx::kWrittenDpi);
    PutU16(out, pcx::kWrittenDpi);
    // The header's 16-colour palette: the first 16 entries, for readers that look
    // only there.
    for (std::size_t i = 0; i < 16; ++i) out.insert(out.end(), p.palette[i].begin(), p.palette[i].end());
    out.push_back(0);  // reserved
    out.push_back(1);  // planes
    PutU16(out, static_cast<std::uint32_t>(bytesPerLine));
    PutU16(out, 1);  // palette type: colour
    PutU16(out, 0);  // screen size: not given
    PutU16(out, 0);
    out.resize(pcx::kHeaderSize, 0);

    std::vector<std::uint8_t> line(bytesPerLine, 0);
    for (std::size_t y = 0; y < h; ++y) {
        const std::size_t from = y * p.rowStride;
        if (from < p.pixels.size())
            std::copy_n(p.pixels.begin() + static_cast<std::ptrdiff_t>(from),
                        std::min(w, p.pixels.size() - from), line.begin());
        AppendEncodedLine(out, line.data(), line.size());
        std::fill(line.begin(), line.end(), std::uint8_t{0});
    }
    out.push_back(pcx::kPaletteMark);
    for (const auto& e : p.palette) out.insert(out.end(), e.begin(), e.end());
    return out;
}

HeaderFields PcxHeaderFields(Bytes header) { return ParsePcxHeader(header).fields; }

bool IsPcxMark(Bytes file) {
    // Two bytes alone are often another type's (a TGA with a 10-byte identification
    // field and no colour map starts 0A 00), so the encoding and the depth must be a
    // PCX header's too.
    return file.size() >= 4 && file[pcx::kManufacturer] == pcx::kManufacturerMark &&
           file[pcx::kVersion] <= pcx::kVersion5 && file[pcx::kVersion] != 1 &&
           (file[pcx::kEncoding] == pcx::kEncodingRle || file[pcx::kEncoding] == pcx::kEncodingRaw) &&
           (file[pcx::kBitsPerPixel] == 1 || file[pcx::kBitsPerPixel] == 2 || file[pcx::kBitsPerPixel] == 4 ||
            file[pcx::kBitsPerPixel] == 8);
}

std::vector<std::uint8_t> BuildPcxFile(const ImageStore& s) {
    PcxPicture p;
    p.width = WrittenWidth(s);
    p.height = WrittenHeight(s);
    p.pixels = Bytes(s.pixelRows[0].data(), sizeof s.pixelRows);
    p.rowStride = kMaxWidth;
    for (std::size_t i = 0; i < p.palette.size(); ++i) {
        const PaletteEntry& e = s.paletteBytes[i];
        p.palette[i] = {e.red, e.green, e.blue};
    }
    return EncodePcx(p);
}

}  // namespace zv
