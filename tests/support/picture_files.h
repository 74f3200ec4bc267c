// SPDX-License-Identifier: MIT
#pragma once
// The pictures the tests use and the small image files built from them field by
// field, independently of Zorvane's own writers: BMP and TGA files in every layout
// the readers take, snapshot files with their palette text.
#include <array>
#include <cstdint>
#include <functional>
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

// A palette as 6-bit components (blue, green, red), 0-63 each.
using Palette6Bgr = std::array<std::array<std::uint8_t, 3>, 256>;

// A picture: width * height palette entries, top row first, and the palette its
// standard files carry (BmpBytes, TgaBytes).
struct Picture {
    int width = 0;
    int height = 0;
    ByteVec pixels;
    Palette6Bgr palette{};
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Entry i = (i mod 64, i / 4, 63 - i mod 64) as blue, green, red: every entry valid,
// neighbours different, and unlike the default palette of a graphics mode.
inline Palette6Bgr PicturePalette() {
    Palette6Bgr p{};
    for (int i = 0; i < 256; ++i) {
        p[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(i / 4),
                                          static_cast<std::uint8_t>(63 - i % 64)};
    }
    return p;
}

// Pixels from a rule, with PicturePalette().
inline Picture MakePicture(int w, int h, const std::function<int(int x, int y)>& pixel) {
    Picture p{w, h, {}, PicturePalette()};
    p.pixels.resize(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.pixels[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>(pixel(x, y));
    return p;
}

// A picture whose every pixel differs from its neighbours and whose rows differ,
// so a shift, a flip or a lost row shows.
inline Picture Pattern(int w, int h, int salt = 0) {
    Picture p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.pixels.push_back(static_cast<std::uint8_t>((x * 7 + y * 31 + salt) & 0xFF));
    return p;
}

// The file bytes of palette entry i: blue, green, red.
struct Bgr {
    std::uint8_t b, g, r;
};
inline Bgr FixtureColour(int i) {
    return {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
            static_cast<std::uint8_t>((i * 7 + 3) & 0xFF)};
}

// The file bytes of a 6-bit palette: each component times 4.
inline std::vector<Bgr> FileBytes(const Palette6Bgr& p) {
    std::vector<Bgr> v;
    for (const auto& e : p)
        v.push_back({static_cast<std::uint8_t>(e[0] * 4), static_cast<std::uint8_t>(e[1] * 4),
                     static_cast<std::uint8_t>(e[2] * 4)});
    return v;
}

// A BMP file described by its fields.
struct BmpRecipe {
    std::uint32_t infoSize = 40;
    std::int32_t width = 4;
    std::int32_t height = 2;  // negative: rows stored top first
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t imageSize = 0;
    int paletteEntries = 256;                  // entries stored in the file
    std::vector<Bgr> palette;                  // their bytes; FixtureColour(i) where this has no entry i
    std::uint32_t gap = 0;                     // bytes between the palette and the pixels
    std::optional<std::uint32_t> pixelOffset;  // in place of the true offset
    ByteVec pixelData;                         // the stored pixel bytes
};

inline ByteVec BuildBmpFixture(const BmpRecipe& s) {
    const bool core = s.infoSize == 12;
    const std::uint32_t entrySize = core ? 3 : 4;
    const std::uint32_t offset =
        14 + s.infoSize + entrySize * static_cast<std::uint32_t>(s.paletteEntries) + s.gap;
    ByteVec v;
    v.push_back('B');
    v.push_back('M');
    Put32(v, offset + static_cast<std::uint32_t>(s.pixelData.size()));  // file size
    Put32(v, 0);                                                        // reserved
    Put32(v, s.pixelOffset.value_or(offset));                           // pixel-data offset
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
        Put32(info, s.imageSize);
        Put32(info, 2835);  // 72 dpi across
        Put32(info, 2835);  // and down
        Put32(info, s.coloursUsed);
        Put32(info, 0);  // colours important
    }
    info.resize(s.infoSize, 0);  // larger headers: masks, colour space, all zero
    v.insert(v.end(), info.begin(), info.end());
    for (int i = 0; i < s.paletteEntries; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const Bgr c = k < s.palette.size() ? s.palette[k] : FixtureColour(i);
        v.push_back(c.b);
        v.push_back(c.g);
        v.push_back(c.r);
        if (!core) v.push_back(0);
    }
    v.resize(v.size() + s.gap, 0xEE);
    v.insert(v.end(), s.pixelData.begin(), s.pixelData.end());
    return v;
}

// Stored rows of a picture: padded to `align` bytes with `pad`, bottom row first
// unless topFirst.
inline ByteVec StoredRows(const Picture& p, int align, bool topFirst, std::uint8_t pad = 0xAA) {
    ByteVec v;
    for (int k = 0; k < p.height; ++k) {
        const int y = topFirst ? k : p.height - 1 - k;
        for (int x = 0; x < p.width; ++x) v.push_back(p.at(x, y));
        while (v.size() % static_cast<std::size_t>(align) != 0) v.push_back(pad);
    }
    return v;
}

// Stored rows of a picture of 1 or 4 bits per pixel, packed from the high bits down,
// bottom row first, each padded to 4 bytes with 0xAA.
inline ByteVec PackedRows(const Picture& p, int bits) {
    ByteVec v;
    const int perByte = 8 / bits;
    for (int y = p.height - 1; y >= 0; --y) {
        const std::size_t start = v.size();
        for (int x = 0; x < p.width; ++x) {
            if (x % perByte == 0) v.push_back(0);
            v.back() |= static_cast<std::uint8_t>(p.at(x, y) << (8 - bits * (1 + x % perByte)));
        }
        while ((v.size() - start) % 4 != 0) v.push_back(0xAA);
    }
    return v;
}

// A TGA file described by its fields.
struct TgaRecipe {
    std::string id;  // identification field
    std::uint8_t mapType = 1;
    std::uint8_t imageType = 1;
    std::uint16_t mapFirst = 0;
    std::uint16_t mapLength = 256;
    std::uint8_t mapEntrySize = 24;
    std::uint16_t width = 4;
    std::uint16_t height = 2;
    std::uint8_t depth = 8;
    std::uint8_t descriptor = 0x20;  // top-left origin
    std::vector<Bgr> palette;        // map entries from mapFirst; FixtureColour where this has none
    ByteVec pixelData;               // the stored pixel bytes
};

inline ByteVec BuildTgaFixture(const TgaRecipe& s) {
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
            const auto n = static_cast<std::size_t>(k);
            const Bgr c = n < s.palette.size() ? s.palette[n] : FixtureColour(k + s.mapFirst);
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

// The standard files of a picture, with its own palette in all 256 entries. BMP: a
// 40-byte info header, rows bottom first padded to four bytes with 0; `bits` other
// than 8 changes only the header field, for files the readers must refuse.
inline ByteVec BmpBytes(const Picture& p, int bits = 8) {
    BmpRecipe recipe;
    recipe.width = p.width;
    recipe.height = p.height;
    recipe.bitCount = static_cast<std::uint16_t>(bits);
    recipe.coloursUsed = 256;
    recipe.palette = FileBytes(p.palette);
    recipe.pixelData = StoredRows(p, 4, false, 0);
    recipe.imageSize = static_cast<std::uint32_t>(recipe.pixelData.size());
    return BuildBmpFixture(recipe);
}

// TGA: uncompressed colour-mapped, a map of 256 24-bit entries, rows top first.
inline ByteVec TgaBytes(const Picture& p) {
    TgaRecipe recipe;
    recipe.width = static_cast<std::uint16_t>(p.width);
    recipe.height = static_cast<std::uint16_t>(p.height);
    recipe.palette = FileBytes(p.palette);
    recipe.pixelData = p.pixels;
    return BuildTgaFixture(recipe);
}

// A memory-image file (mark 253, segment, offset, length) around a grab.
inline ByteVec MakeBsv(const ByteVec& grab) {
    ByteVec f{253, 0, 0, 0, 0};  // mark, segment, offset
    Put16(f, static_cast<std::uint32_t>(grab.size()));
    f.insert(f.end(), grab.begin(), grab.end());
    return f;
}

// The palette text of a snapshot: its colour mode, then PicturePalette() entry by
// entry as blue,green,red.
inline std::string MakePal(int colourMode) {
    std::string text = std::to_string(colourMode) + "\r\n";
    for (const auto& e : PicturePalette()) {
        text += std::to_string(e[0]) + "," + std::to_string(e[1]) + "," + std::to_string(e[2]) + "\r\n";
    }
    return text;
}

}  // namespace zv::test
