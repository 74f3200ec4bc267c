#pragma once
// Small image files built field by field, independently of Zorvane's own writers,
// and the pictures and palettes they hold.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv::test {

using ByteVec = std::vector<std::uint8_t>;

inline void Put16(ByteVec& v, std::uint32_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
inline void Put32(ByteVec& v, std::uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// A picture: width * height palette entries, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    ByteVec pixels;
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A picture whose every pixel differs from its neighbours and whose rows differ,
// so a shift, a flip or a lost row shows.
inline Picture Pattern(int w, int h, int salt = 0) {
    Picture p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.pixels.push_back(static_cast<std::uint8_t>((x * 7 + y * 31 + salt) & 0xFF));
    return p;
}

// The file bytes of palette entry i: blue, green, red.
struct Bgr {
    std::uint8_t b, g, r;
};
inline Bgr FixtureColour(int i) {
    return {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>((i * 7 + 3) & 0xFF)};
}

// A BMP file described by its fields.
struct BmpSpec {
    std::uint32_t infoSize = 40;
    std::int32_t width = 4;
    std::int32_t height = 2;  // negative: rows stored top first
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    int paletteEntries = 256;  // entries stored in the file
    std::uint32_t gap = 0;     // bytes between the palette and the pixels
    std::optional<std::uint32_t> pixelOffset;  // in place of the true offset
    ByteVec pixelData;         // the stored pixel bytes
};

inline ByteVec BuildBmpFixture(const BmpSpec& s) {
    const bool core = s.infoSize == 12;
    const std::uint32_t entrySize = core ? 3 : 4;
    const std::uint32_t offset = 14 + s.infoSize + entrySize * static_cast<std::uint32_t>(s.paletteEntries) + s.gap;
    ByteVec v;
    v.push_back('B');
    v.push_back('M');
    Put32(v, offset + static_cast<std::uint32_t>(s.pixelData.size()));  // file size
    Put32(v, 0);                                                          // reserved
    Put32(v, s.pixelOffset.value_or(offset));                             // pixel-data offset
    ByteVec info;
    Put32(info, s.infoSize);
    if (core) {
        Put16(info, static_cast<std::uint32_t>(s.width));
        Put16(info, static_cast<std::uint32_t>(s.height));
        Put16(info, 1);
        Put16(info, s.bitCount);
    } else {
        Put32(info, static_cast<std::uint32_t>(s.width));
        Put32(info, static_cast<std::uint32_t>(s.height));
        Put16(info, 1);           // planes
        Put16(info, s.bitCount);  // bits per pixel
        Put32(info, s.compression);
        Put32(info, 0);           // image size
        Put32(info, 2835);        // 72 dpi across
        Put32(info, 2835);        // and down
        Put32(info, s.coloursUsed);
        Put32(info, 0);           // colours important
    }
    info.resize(s.infoSize, 0);  // larger headers: masks, colour space, all zero
    v.insert(v.end(), info.begin(), info.end());
    for (int i = 0; i < s.paletteEntries; ++i) {
        const Bgr c = FixtureColour(i);
        v.push_back(c.b);
        v.push_back(c.g);
        v.push_back(c.r);
        if (!core) v.push_back(0);
    }
    v.resize(v.size() + s.gap, 0xEE);
    v.insert(v.end(), s.pixelData.begin(), s.pixelData.end());
    return v;
}

// Stored rows of a picture: padded to `align` bytes, bottom row first unless topFirst.
inline ByteVec StoredRows(const Picture& p, int align, bool topFirst) {
    ByteVec v;
    for (int k = 0; k < p.height; ++k) {
        const int y = topFirst ? k : p.height - 1 - k;
        for (int x = 0; x < p.width; ++x) v.push_back(p.at(x, y));
        while (v.size() % static_cast<std::size_t>(align) != 0) v.push_back(0xAA);
    }
    return v;
}

// A TGA file described by its fields.
struct TgaSpec {
    std::string id;                // identification field
    std::uint8_t mapType = 1;
    std::uint8_t imageType = 1;
    std::uint16_t mapFirst = 0;
    std::uint16_t mapLength = 256;
    std::uint8_t mapEntrySize = 24;
    std::uint16_t width = 4;
    std::uint16_t height = 2;
    std::uint8_t depth = 8;
    std::uint8_t descriptor = 0x20;  // top-left origin
    ByteVec pixelData;               // the stored pixel bytes
};

inline ByteVec BuildTgaFixture(const TgaSpec& s) {
    ByteVec v;
    v.push_back(static_cast<std::uint8_t>(s.id.size()));
    v.push_back(s.mapType);
    v.push_back(s.imageType);
    Put16(v, s.mapFirst);
    Put16(v, s.mapLength);
    v.push_back(s.mapEntrySize);
    Put16(v, 0);  // x origin
    Put16(v, 0);  // y origin
    Put16(v, s.width);
    Put16(v, s.height);
    v.push_back(s.depth);
    v.push_back(s.descriptor);
    v.insert(v.end(), s.id.begin(), s.id.end());
    if (s.mapType == 1) {
        for (int k = 0; k < s.mapLength; ++k) {
            const Bgr c = FixtureColour(k + s.mapFirst);
            if (s.mapEntrySize == 15 || s.mapEntrySize == 16) {
                Put16(v, static_cast<std::uint32_t>((c.b >> 3) | ((c.g >> 3) << 5) | ((c.r >> 3) << 10)));
            } else {
                v.push_back(c.b);
                v.push_back(c.g);
                v.push_back(c.r);
                if (s.mapEntrySize == 32) v.push_back(255);
            }
        }
    }
    v.insert(v.end(), s.pixelData.begin(), s.pixelData.end());
    return v;
}

// The layout earlier versions of Zorvane wrote, built as those versions built it.
// BMP: 54 header bytes whose offset and info-size fields are 0, a 256-entry palette
// of 4-byte entries, rows of exactly `width` bytes, bottom row first.
inline ByteVec BuildOldLayoutBmp(const Picture& p, std::uint8_t bitsPerPixel = 8) {
    ByteVec v(54, 0);
    const std::uint32_t size = 1078 + static_cast<std::uint32_t>(p.width * p.height);
    v[0] = 'B';
    v[1] = 'M';
    v[2] = static_cast<std::uint8_t>(size & 0xFF);  // low 16 bits of the size only
    v[3] = static_cast<std::uint8_t>((size >> 8) & 0xFF);
    v[18] = static_cast<std::uint8_t>(p.width & 0xFF);
    v[19] = static_cast<std::uint8_t>(p.width >> 8);
    v[22] = static_cast<std::uint8_t>(p.height & 0xFF);
    v[23] = static_cast<std::uint8_t>(p.height >> 8);
    v[28] = bitsPerPixel;
    for (int i = 0; i < 256; ++i) {
        const Bgr c = FixtureColour(i);
        v.insert(v.end(), {c.b, c.g, c.r, 0});
    }
    const ByteVec rows = StoredRows(p, 1, false);
    v.insert(v.end(), rows.begin(), rows.end());
    return v;
}

// TGA: 0, 1, 1, 0, 0, 0, 1, 18 (the entry size), origin 0, size, depth 8,
// descriptor 0; 256 3-byte entries; rows top first.
inline ByteVec BuildOldLayoutTga(const Picture& p) {
    ByteVec v{0, 1, 1, 0, 0, 0, 1, 18, 0, 0, 0, 0};
    Put16(v, static_cast<std::uint32_t>(p.width));
    Put16(v, static_cast<std::uint32_t>(p.height));
    v.push_back(8);
    v.push_back(0);
    for (int i = 0; i < 256; ++i) {
        const Bgr c = FixtureColour(i);
        v.insert(v.end(), {c.b, c.g, c.r});
    }
    v.insert(v.end(), p.pixels.begin(), p.pixels.end());
    return v;
}

}  // namespace zv::test
