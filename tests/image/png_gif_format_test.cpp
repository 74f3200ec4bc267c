// SPDX-License-Identifier: MIT
// The PNG and GIF codecs over bytes: what they refuse and why, what the writers put
// in a file (and leave out), the enlarged PNG rows, and a GIF's local colour table.
#include <gtest/gtest.h>

#include <string>

#include "image/codecs/gif_format.h"
#include "image/codecs/png_format.h"
#include "support/picture_files.h"
#include "support/picture_store.h"

namespace zv {
namespace {

using test::ByteVec;
using test::Pattern;
using test::Picture;

std::uint32_t Big32(const ByteVec& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

struct Chunk {
    std::string type;
    ByteVec data;
};

std::vector<Chunk> Chunks(const ByteVec& png) {
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t n = Big32(png, at);
        chunks.push_back({std::string(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                      png.begin() + static_cast<std::ptrdiff_t>(at + 8)),
                          ByteVec(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                  png.begin() + static_cast<std::ptrdiff_t>(at + 8 + n))});
        at += 12 + n;
    }
    return chunks;
}

TEST(PngBuild, HoldsTheStoresPaletteExactlyAndNoColourChunks) {
    const ImageStore s = test::StoreWith(Pattern(21, 9));
    const ByteVec file = BuildPngFile(s);
    std::vector<std::string> types;
    for (const Chunk& c : Chunks(file)) {
        types.push_back(c.type);
        if (c.type != "PLTE") continue;
        ASSERT_EQ(c.data.size(), 768u);
        for (std::size_t i = 0; i < 256; ++i) {
            const PaletteEntry& e = s.paletteBytes[i];
            EXPECT_EQ((ByteVec{c.data[3 * i], c.data[3 * i + 1], c.data[3 * i + 2]}),
                      (ByteVec{e.red, e.green, e.blue}))
                << "entry " << i;
        }
    }
    // No gAMA, sRGB, iCCP or cHRM: nothing that would make a viewer change a colour.
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
    EXPECT_EQ(file[24], 8);  // bit depth
    EXPECT_EQ(file[25], 3);  // palette colour type
    const DecodeResult r = DecodePng(file);
    ASSERT_TRUE(r.accepted()) << r.reason;
    EXPECT_EQ(r.image->pixels, Pattern(21, 9).pixels);
    EXPECT_EQ(r.image->palette, s.paletteBytes);
}

TEST(PngBuild, EnlargesByNearestNeighbourAndRepeatsRowsFor4To3) {
    struct Case {
        int w, h, n;
        bool aspect;
        std::uint32_t width, height;
    };
    const Case kCases[] = {
        {3, 2, 2, false, 6, 4},          {5, 5, 1, true, 5, 6},           {7, 3, 8, false, 56, 24},
        {320, 200, 5, true, 1600, 1200}, {320, 200, 8, true, 2560, 1920}, {320, 200, 2, true, 640, 480},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.n << (c.aspect ? " 4:3" : ""));
        const PngSize size = EnlargedSize(c.w, c.h, {c.n, c.aspect});
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
    // The enlarged pixels, read back (within the size the reader takes).
    const Picture p = Pattern(5, 5);
    const DecodeResult r = DecodePng(BuildPngFile(test::StoreWith(p), {3, true}));
    ASSERT_TRUE(r.accepted()) << r.reason;
    ASSERT_EQ(r.image->width, 15);
    ASSERT_EQ(r.image->height, 18);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 15; ++x)
            ASSERT_EQ(r.image->pixels[static_cast<std::size_t>(y * 15 + x)], p.at(x / 3, y * 5 / 18))
                << x << ", " << y;
}

// A file of ours with one change: the IHDR field at `offset` set to `value`.
ByteVec PngWith(std::size_t offset, std::uint8_t value, int w = 4, int h = 3) {
    ByteVec file = BuildPngFile(test::StoreWith(Pattern(w, h)));
    file[offset] = value;
    return file;
}

TEST(PngDecode, RefusesWhatIsNotAPalettePictureItCanHoldWithItsReason) {
    ByteVec good = BuildPngFile(test::StoreWith(Pattern(40, 30)));
    ByteVec badCrc = good;
    badCrc[good.size() - 20] ^= 0x55;               // inside the picture data
    ByteVec wide = PngWith(png::kWidth + 2, 0x01);  // width 0x0141: 321
    wide[png::kWidth + 3] = 0x41;
    struct Case {
        const char* what;
        ByteVec file;
        const char* reason;
    };
    const Case kCases[] = {
        {"true colour", PngWith(png::kColourType, 2), "true-colour PNG"},
        {"true colour and alpha", PngWith(png::kColourType, 6), "true-colour PNG"},
        {"gray and alpha", PngWith(png::kColourType, 4), "gray PNG with transparency"},
        {"16 bits", PngWith(png::kBitDepth, 16), "16-bit PNG"},
        {"3 bits", PngWith(png::kBitDepth, 3), "damaged header"},
        {"321 wide", wide, "321 x 3 is larger than 320 x 200"},
        {"damaged data", badCrc, "damaged PNG data"},
        {"cut short", ByteVec(good.begin(), good.end() - 30), "file is cut short"},
        {"signature only", ByteVec(good.begin(), good.begin() + 8), "file is cut short"},
        {"a BMP", test::BmpBytes(Pattern(2, 2)), "not a PNG file"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const DecodeResult r = DecodePng(c.file);
        EXPECT_FALSE(r.accepted());
        EXPECT_FALSE(r.image.has_value());
        EXPECT_EQ(r.reason, c.reason);
    }
}

// Our GIF with its global table moved to the picture as a local one.
ByteVec WithLocalTable(const ByteVec& gif) {
    constexpr std::size_t kTable = 13, kTableBytes = 768;
    ByteVec out(gif.begin(), gif.begin() + kTable);
    out[gif::kPacked] &= 0x7F;  // no global table
    const auto descriptor = gif.begin() + kTable + kTableBytes;
    EXPECT_EQ(*descriptor, 0x2C);
    out.insert(out.end(), descriptor, descriptor + 10);
    out.back() = 0x80 | 7;  // a local table of 256 entries
    out.insert(out.end(), gif.begin() + kTable, gif.begin() + kTable + kTableBytes);
    out.insert(out.end(), descriptor + 10, gif.end());
    return out;
}

TEST(GifDecode, ReadsALocalTableAndRefusesDamagedFilesWithTheirReason) {
    const ImageStore s = test::StoreWith(Pattern(40, 30));
    const ByteVec good = BuildGifFile(s);
    EXPECT_EQ(ByteVec(good.begin(), good.begin() + 6), (ByteVec{'G', 'I', 'F', '8', '9', 'a'}));
    const DecodeResult local = DecodeGif(WithLocalTable(good));
    ASSERT_TRUE(local.accepted()) << local.reason;
    EXPECT_EQ(local.image->pixels, Pattern(40, 30).pixels);
    EXPECT_EQ(local.image->palette, s.paletteBytes);

    ByteVec wide = good;
    wide[13 + 768 + 5] = 0x41;  // the picture's width: 321
    wide[13 + 768 + 6] = 0x01;
    ByteVec codeSize = good;
    codeSize[13 + 768 + 10] = 12;  // more bits than a GIF's codes have
    ByteVec noPicture(good.begin(), good.begin() + 13 + 768);
    noPicture.push_back(0x3B);  // the trailer at once
    struct Case {
        const char* what;
        ByteVec file;
        const char* reason;
    };
    const Case kCases[] = {
        {"321 wide", wide, "321 x 30 is larger than 320 x 200"},
        {"damaged codes", codeSize, "damaged GIF data"},
        {"no picture", noPicture, "GIF without a picture"},
        {"cut short", ByteVec(good.begin(), good.end() - 40), "file is cut short"},
        {"header only", ByteVec(good.begin(), good.begin() + 6), "file is cut short"},
        {"a PNG", BuildPngFile(s), "not a GIF file"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const DecodeResult r = DecodeGif(c.file);
        EXPECT_FALSE(r.accepted());
        EXPECT_FALSE(r.image.has_value());
        EXPECT_EQ(r.reason, c.reason);
    }
}

}  // namespace
}  // namespace zv
