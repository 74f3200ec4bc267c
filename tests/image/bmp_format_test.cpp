// SPDX-License-Identifier: MIT
// BMP decoding and building over bytes, with fixtures built field by field.
#include "image/codecs/bmp_format.h"

#include <gtest/gtest.h>

#include "expect_picture.h"
#include "records/image_store.h"
#include "support/picture_files.h"

namespace zv {
namespace {

using test::BmpRecipe;
using test::BuildBmpFixture;
using test::ByteVec;
using test::ExpectPicture;
using test::PackedRows;
using test::Pattern;
using test::Picture;
using test::StoredRows;
using test::StoreWith;

// The palette a fixture stores, as the store holds it: `entries` entries, the rest black.
Palette FixturePalette(int entries, int first = 0) {
    Palette p{};
    for (int i = 0; i < entries && first + i < 256; ++i) {
        const auto c = test::FixtureColour(first + i);
        p[static_cast<std::size_t>(first + i)] = PaletteEntry::FromBytes(c.b, c.g, c.r);
    }
    return p;
}

TEST(BmpDecode, EveryHeaderVariantGivesThePicture) {
    struct Case {
        const char* what;
        std::uint32_t infoSize;
        int width, height;
        bool topDown;
        std::uint32_t coloursUsed;
        int paletteEntries;
        std::uint32_t gap;
    };
    const Case kCases[] = {
        {"core header, 3-byte entries", 12, 5, 3, false, 0, 256, 0},
        {"core header, short palette", 12, 5, 3, false, 0, 252, 0},
        {"16-byte header", 16, 6, 2, false, 0, 256, 0},
        {"40-byte header, full palette", 40, 4, 2, false, 0, 256, 0},
        {"40-byte header, 12 colours used", 40, 7, 3, false, 12, 12, 0},
        {"52-byte header", 52, 3, 4, false, 20, 20, 0},
        {"56-byte header", 56, 2, 2, false, 0, 256, 0},
        {"64-byte header", 64, 9, 2, false, 0, 256, 0},
        {"108-byte header", 108, 1, 1, false, 252, 252, 0},
        {"124-byte header", 124, 127, 3, false, 0, 256, 0},
        {"top-down rows", 40, 5, 4, true, 0, 256, 0},
        {"a gap before the pixels", 40, 6, 3, false, 2, 2, 100},
        {"width 320 by 200", 40, 320, 200, false, 0, 256, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const Picture p = Pattern(c.width, c.height);
        BmpRecipe recipe;
        recipe.infoSize = c.infoSize;
        recipe.width = c.width;
        recipe.height = c.topDown ? -c.height : c.height;
        recipe.coloursUsed = c.coloursUsed;
        recipe.paletteEntries = c.paletteEntries;
        recipe.gap = c.gap;
        recipe.pixelData = StoredRows(p, 4, c.topDown);
        const DecodeResult r = DecodeBmp(BuildBmpFixture(recipe));
        ExpectPicture(r, p);
        if (!r.accepted()) continue;
        EXPECT_EQ(r.image->palette, FixturePalette(c.paletteEntries));
        EXPECT_EQ(r.image->colourMode, 1);
        EXPECT_EQ(r.fields.height, c.height);
        EXPECT_EQ(r.image->storedBottomFirst, !c.topDown);
    }
}

TEST(BmpDecode, RowsArePaddedToFourBytes) {
    // Widths 1 to 5 cover every amount of padding; a reader that ignores it shifts
    // each row by the pad bytes (0xAA in the fixture).
    for (int w = 1; w <= 5; ++w) {
        SCOPED_TRACE(w);
        const Picture p = Pattern(w, 3);
        BmpRecipe recipe;
        recipe.width = w;
        recipe.height = 3;
        recipe.pixelData = StoredRows(p, 4, false);
        ExpectPicture(DecodeBmp(BuildBmpFixture(recipe)), p);
    }
}

// A picture whose entries fit in `bits`.
Picture SmallPattern(int w, int h, int bits) {
    Picture p = Pattern(w, h);
    for (auto& v : p.pixels) v = static_cast<std::uint8_t>(v % (1 << bits));
    return p;
}

TEST(BmpDecode, OneAndFourBitPixelsBecomeOneEntryEach) {
    struct Case {
        const char* what;
        std::uint32_t infoSize;
        int bits, width, height;
        std::uint32_t coloursUsed;
        int paletteEntries;  // stored in the file; the rest of the 256 are black
    };
    const Case kCases[] = {
        {"1 bit, a width of one", 40, 1, 1, 3, 0, 2},
        {"1 bit, 33 wide: a row of 5 bytes padded to 8", 40, 1, 33, 4, 0, 2},
        {"1 bit, 320 by 200", 40, 1, 320, 200, 0, 2},
        {"1 bit, core header", 12, 1, 9, 3, 0, 2},
        {"4 bits, odd width: the last byte half used", 40, 4, 7, 3, 0, 16},
        {"4 bits, 9 wide: a row of 5 bytes padded to 8", 40, 4, 9, 2, 0, 16},
        {"4 bits, 5 colours used", 40, 4, 8, 2, 5, 5},
        {"4 bits, core header", 12, 4, 5, 2, 0, 16},
        {"4 bits, 124-byte header", 124, 4, 127, 3, 0, 16},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Picture p = SmallPattern(c.width, c.height, c.bits);
        if (c.coloursUsed != 0)
            for (auto& v : p.pixels) v = static_cast<std::uint8_t>(v % c.coloursUsed);
        BmpRecipe recipe;
        recipe.infoSize = c.infoSize;
        recipe.bitCount = static_cast<std::uint16_t>(c.bits);
        recipe.width = c.width;
        recipe.height = c.height;
        recipe.coloursUsed = c.coloursUsed;
        recipe.paletteEntries = c.paletteEntries;
        recipe.pixelData = PackedRows(p, c.bits);
        const DecodeResult r = DecodeBmp(BuildBmpFixture(recipe));
        ExpectPicture(r, p);
        if (!r.accepted()) continue;
        EXPECT_EQ(r.image->palette, FixturePalette(c.paletteEntries));
        EXPECT_EQ(r.fields.bitsPerPixel, c.bits);  // the header's depth, as the file gives it
        EXPECT_EQ(r.image->colourMode, 1);
    }
    // A 1-bit file with no palette at all is black on white.
    BmpRecipe bare;
    bare.bitCount = 1;
    bare.paletteEntries = 0;
    bare.pixelData = PackedRows(SmallPattern(4, 2, 1), 1);
    const DecodeResult r = DecodeBmp(BuildBmpFixture(bare));
    ASSERT_TRUE(r.accepted());
    EXPECT_EQ(r.image->palette[0], PaletteEntry());
    EXPECT_EQ(r.image->palette[1], PaletteEntry::Gray(255));
}

TEST(BmpDecode, UnpaddedRowsBehindAStandardHeaderAreToldByTheFileLength) {
    // A 40-byte header, a full palette, pixels at 1078 and rows of exactly `width`
    // bytes, as some DOS-era writers made them.
    for (int w : {3, 5, 127, 318}) {
        SCOPED_TRACE(w);
        const Picture p = Pattern(w, 4);
        BmpRecipe recipe;
        recipe.width = w;
        recipe.height = 4;
        recipe.pixelData = StoredRows(p, 1, false);
        const ByteVec file = BuildBmpFixture(recipe);
        ASSERT_EQ(file.size(), 1078u + static_cast<std::size_t>(w) * 4);
        ExpectPicture(DecodeBmp(file), p);
        // Any other length keeps the padded rows: one byte more or less is cut short.
        ByteVec longer = file;
        longer.push_back(0);
        EXPECT_EQ(DecodeBmp(longer).reason, "file is cut short");
        EXPECT_EQ(DecodeBmp(Bytes(file).first(file.size() - 1)).reason, "file is cut short");
    }
    // With a palette of fewer entries the pixels start elsewhere: not this layout.
    const Picture p = Pattern(3, 4);
    BmpRecipe recipe;
    recipe.width = 3;
    recipe.height = 4;
    recipe.coloursUsed = 16;
    recipe.paletteEntries = 16;
    recipe.pixelData = StoredRows(p, 1, false);
    EXPECT_EQ(DecodeBmp(BuildBmpFixture(recipe)).reason, "file is cut short");
}

TEST(BmpDecode, PaletteNeverReachesIntoThePixels) {
    // The colour count says 256 but the pixels start after 2 entries.
    const Picture p = Pattern(4, 2);
    BmpRecipe recipe;
    recipe.coloursUsed = 256;
    recipe.paletteEntries = 2;
    recipe.pixelData = StoredRows(p, 4, false);
    const DecodeResult r = DecodeBmp(BuildBmpFixture(recipe));
    ExpectPicture(r, p);
    EXPECT_EQ(r.image->palette, FixturePalette(2));
}

// Hostile and damaged headers, and files that lost their end: each is refused with
// the reason the user reads after "Unsupported File Format: ".
TEST(BmpDecode, RefusesWhatItCannotShowAndSaysWhy) {
    struct Case {
        const char* what;
        BmpRecipe recipe;
        Refusal why;
        const char* reason;
        int bitsPerPixel;
    };
    auto recipe = [](auto change) {
        BmpRecipe s;
        s.pixelData = ByteVec(8, 1);
        change(s);
        return s;
    };
    const Case kCases[] = {
        {"2 bits", recipe([](BmpRecipe& s) { s.bitCount = 2; }), Refusal::SupportRule, "2-bit BMP", 2},
        {"16 bits", recipe([](BmpRecipe& s) { s.bitCount = 16; }), Refusal::SupportRule, "16-bit BMP", 16},
        {"24 bits", recipe([](BmpRecipe& s) { s.bitCount = 24; }), Refusal::SupportRule, "24-bit BMP", 24},
        {"a depth above 255", recipe([](BmpRecipe& s) { s.bitCount = 264; }), Refusal::SupportRule,
         "264-bit BMP", 264},
        {"321 wide", recipe([](BmpRecipe& s) { s.width = 321; }), Refusal::SupportRule,
         "321 x 2 is larger than 320 x 200", 8},
        {"640 x 480", recipe([](BmpRecipe& s) {
             s.width = 640;
             s.height = 480;
         }),
         Refusal::SupportRule, "640 x 480 is larger than 320 x 200", 8},
        {"201 high, top-down", recipe([](BmpRecipe& s) { s.height = -201; }), Refusal::SupportRule,
         "4 x 201 is larger than 320 x 200", 8},
        {"huge", recipe([](BmpRecipe& s) {
             s.width = 2147483647;
             s.height = 2147483647;
         }),
         Refusal::SupportRule, "larger than 320 x 200", 8},
        {"negative width", recipe([](BmpRecipe& s) { s.width = -4; }), Refusal::SupportRule, "damaged header",
         8},
        {"0 wide", recipe([](BmpRecipe& s) { s.width = 0; }), Refusal::Empty, "0 x 2 has no pixels", 8},
        {"0 high", recipe([](BmpRecipe& s) { s.height = 0; }), Refusal::Empty, "4 x 0 has no pixels", 8},
        {"RLE4 over 8-bit pixels", recipe([](BmpRecipe& s) { s.compression = 2; }), Refusal::Layout,
         "damaged header", 8},
        {"RLE8 over 4-bit pixels", recipe([](BmpRecipe& s) {
             s.compression = 1;
             s.bitCount = 4;
         }),
         Refusal::Layout, "damaged header", 4},
        {"1-bit rows cut short", recipe([](BmpRecipe& s) {
             s.bitCount = 1;
             s.pixelData.resize(4);  // rows of 4 bytes: the second row lacks its pixels
         }),
         Refusal::Truncated, "file is cut short", 1},
        {"an RLE8 end code alone", recipe([](BmpRecipe& s) {
             s.compression = 1;
             s.pixelData = {0, 1};
         }),
         Refusal::Layout, "no pixel data", 8},
        {"an RLE4 end code after an end of line", recipe([](BmpRecipe& s) {
             s.compression = 2;
             s.bitCount = 4;
             s.pixelData = {0, 0, 0, 1};
         }),
         Refusal::Layout, "no pixel data", 4},
        {"RLE8 that draws only outside the picture", recipe([](BmpRecipe& s) {
             s.compression = 1;
             s.pixelData = {0, 2, 255, 255, 4, 9, 0, 1};
         }),
         Refusal::Layout, "no pixel data", 8},
        {"RLE4 cut inside an absolute run", recipe([](BmpRecipe& s) {
             s.compression = 2;
             s.bitCount = 4;
             s.pixelData = {0, 5, 0x12, 0x34};  // five pixels need three bytes
         }),
         Refusal::Truncated, "file is cut short", 4},
        {"bit fields", recipe([](BmpRecipe& s) { s.compression = 3; }), Refusal::Compression, "bit-field BMP",
         8},
        {"RLE8 top-down", recipe([](BmpRecipe& s) {
             s.compression = 1;
             s.height = -2;
         }),
         Refusal::Layout, "damaged header", 8},
        {"pixels inside the header", recipe([](BmpRecipe& s) { s.pixelOffset = 20; }), Refusal::Layout,
         "damaged header", 8},
        {"pixels past the end of the file", recipe([](BmpRecipe& s) { s.pixelOffset = 5000; }),
         Refusal::Truncated, "file is cut short", 8},
        {"300 colours used", recipe([](BmpRecipe& s) {
             s.coloursUsed = 300;
             s.paletteEntries = 300;
         }),
         Refusal::Layout, "more than 256 colours", 8},
        {"rows cut short", recipe([](BmpRecipe& s) { s.pixelData.resize(7); }), Refusal::Truncated,
         "file is cut short", 8},
        {"RLE8 cut inside a run", recipe([](BmpRecipe& s) {
             s.compression = 1;
             s.pixelData = {4, 9, 0, 0, 0, 4, 1, 2};
         }),
         Refusal::Truncated, "file is cut short", 8},
        {"RLE8 without an end code", recipe([](BmpRecipe& s) {
             s.compression = 1;
             s.pixelData = {4, 9, 0, 0, 4, 8, 0, 0};
         }),
         Refusal::Truncated, "file is cut short", 8},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const DecodeResult r = DecodeBmp(BuildBmpFixture(c.recipe));
        EXPECT_EQ(r.refusal, c.why);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_FALSE(r.image.has_value());
        EXPECT_EQ(r.fields.bitsPerPixel, c.bitsPerPixel);
    }
    // Bytes that do not start with "BM" are no BMP file, whatever follows.
    ByteVec f = BuildBmpFixture(recipe([](BmpRecipe&) {}));
    f[0] = 'X';
    f[1] = 'X';
    EXPECT_EQ(DecodeBmp(f).reason, "not a BMP file");
    // An info header size no format uses (13 bytes) tells nothing about the layout.
    f = BuildBmpFixture(recipe([](BmpRecipe&) {}));
    f[14] = 13;
    EXPECT_EQ(DecodeBmp(f).refusal, Refusal::Layout);
}

TEST(BmpDecode, AFileCutAnywhereIsRefusedButTheLastRowsPaddingMayBeMissing) {
    const Picture p = Pattern(3, 2);  // rows of 3 pixels and 1 byte of padding
    BmpRecipe recipe;
    recipe.pixelData = StoredRows(p, 4, false);
    recipe.width = 3;
    const ByteVec whole = BuildBmpFixture(recipe);
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{10}, std::size_t{40}, std::size_t{54},
                            std::size_t{1077}, whole.size() - 3}) {
        // (Cut by 2 it would be 1078 + 3 x 2 bytes long: the length of unpadded rows.)
        SCOPED_TRACE(cut);
        const DecodeResult r = DecodeBmp(Bytes(whole).first(cut));
        EXPECT_EQ(r.refusal, Refusal::Truncated);
        EXPECT_EQ(r.reason, "file is cut short");
    }
    ExpectPicture(DecodeBmp(Bytes(whole).first(whole.size() - 1)), p);
}

TEST(BmpDecode, AnEmptyFileIsRefusedWithBlankHeaderFields) {
    const DecodeResult r = DecodeBmp({});
    EXPECT_FALSE(r.accepted());
    EXPECT_EQ(r.fields.width, 0x20202020);
}

// An RLE8 stream over a 4 x 3 image, bottom row first.
DecodeResult DecodeRle(int w, int h, ByteVec stream) {
    BmpRecipe recipe;
    recipe.width = w;
    recipe.height = h;
    recipe.compression = 1;
    recipe.pixelData = std::move(stream);
    return DecodeBmp(BuildBmpFixture(recipe));
}

TEST(BmpDecode, Rle8RunsAbsoluteRunsAndEndsOfLine) {
    const DecodeResult r = DecodeRle(4, 3,
                                     {
                                         4, 9,              // bottom row: four 9s
                                         0, 0,              // end of line
                                         0, 3, 1, 2, 3, 0,  // absolute run of 3, padded to 4
                                         1, 7,              // and one 7
                                         0, 0,              //
                                         0, 4, 5, 6, 7, 8,  // absolute run of 4, no pad
                                         0, 1,              // end of bitmap
                                     });
    ExpectPicture(r, Picture{4, 3, {5, 6, 7, 8, 1, 2, 3, 7, 9, 9, 9, 9}});
}

TEST(BmpDecode, Rle8LeavesUndrawnPixelsAtEntryZero) {
    struct Case {
        const char* what;
        ByteVec stream;
        ByteVec top_first;
    };
    const Case kCases[] = {
        {"an early end of line", {2, 9, 0, 0, 4, 8, 0, 1}, {0, 0, 0, 0, 8, 8, 8, 8, 9, 9, 0, 0}},
        {"a delta right 1, up 1", {1, 9, 0, 2, 1, 1, 2, 8, 0, 1}, {0, 0, 0, 0, 0, 0, 8, 8, 9, 0, 0, 0}},
        {"an early end of bitmap", {4, 9, 0, 1, 4, 8}, {0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9}},
        {"a run past the right edge is clipped",
         {6, 9, 0, 0, 1, 8, 0, 1},
         {0, 0, 0, 0, 8, 0, 0, 0, 9, 9, 9, 9}},
        {"rows past the top are ignored",
         {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 4, 4, 0, 0, 4, 5, 0, 1},
         {3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}},
        // The run is on a row above the bottom one: a run that wrapped onto the next
        // pixel in memory would overwrite the start of the bottom row, drawn before it.
        {"a run past the right edge of a middle row is clipped",
         {4, 1, 0, 0, 6, 9, 0, 0, 4, 2, 0, 1},
         {2, 2, 2, 2, 9, 9, 9, 9, 1, 1, 1, 1}},
        {"an absolute run past the right edge of a middle row is clipped",
         {4, 1, 0, 0, 0, 6, 3, 4, 5, 6, 7, 8, 0, 1},
         {0, 0, 0, 0, 3, 4, 5, 6, 1, 1, 1, 1}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ExpectPicture(DecodeRle(4, 3, c.stream), Picture{4, 3, c.top_first});
    }
}

// An RLE4 stream over a picture of 4-bit pixels, bottom row first.
DecodeResult DecodeRle4(int w, int h, ByteVec stream) {
    BmpRecipe recipe;
    recipe.width = w;
    recipe.height = h;
    recipe.bitCount = 4;
    recipe.compression = 2;
    recipe.paletteEntries = 16;
    recipe.pixelData = std::move(stream);
    return DecodeBmp(BuildBmpFixture(recipe));
}

TEST(BmpDecode, Rle4RunsAlternateTheirTwoNibbles) {
    struct Case {
        const char* what;
        ByteVec stream;
        ByteVec top_first;  // 5 x 3
    };
    const Case kCases[] = {
        {"runs, an absolute run of 3 padded to 2 bytes, an absolute run of 5",
         {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 2, 0xEF, 0, 0, 0, 5, 0x67, 0x89, 0xA0, 0, 0, 1},
         {6, 7, 8, 9, 10, 3, 4, 5, 14, 15, 1, 2, 1, 2, 1}},
        {"an odd run ends on the high nibble",
         {3, 0x9C, 0, 1},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 12, 9, 0, 0}},
        {"a delta, then a run", {0, 2, 3, 1, 2, 0x7F, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 7, 15, 0, 0, 0, 0, 0}},
        {"a run past the right edge of a middle row is clipped",
         {5, 0x11, 0, 0, 8, 0x23, 0, 0, 5, 0x44, 0, 1},
         {4, 4, 4, 4, 4, 2, 3, 2, 3, 2, 1, 1, 1, 1, 1}},
        {"an absolute run past the right edge is clipped",
         {0, 7, 0x12, 0x34, 0x56, 0x70, 0, 1},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const DecodeResult r = DecodeRle4(5, 3, c.stream);
        ExpectPicture(r, Picture{5, 3, c.top_first});
        if (r.accepted()) {
            EXPECT_EQ(r.fields.bitsPerPixel, 4);
        }
    }
}

TEST(BmpDecode, OldLayoutFilesReadAsTheyWereWritten) {
    // Rows of exactly `width` bytes from byte 1078, whatever the width.
    for (int w : {1, 3, 320}) {
        SCOPED_TRACE(w);
        const Picture p = Pattern(w, 2);
        const DecodeResult r = DecodeBmp(test::BuildOldLayoutBmp(p));
        ExpectPicture(r, p);
        EXPECT_EQ(r.image->palette, FixturePalette(256));
    }
    // The support rule on the fields as that layout gives them.
    EXPECT_EQ(DecodeBmp(test::BuildOldLayoutBmp(Pattern(3, 2), 4)).refusal, Refusal::SupportRule);
    ByteVec wide = test::BuildOldLayoutBmp(Pattern(3, 2));
    wide[20] = 1;  // the third width byte: 65536 + 3
    EXPECT_EQ(DecodeBmp(wide).fields.width, 65539);
    EXPECT_FALSE(DecodeBmp(wide).accepted());
    // Earlier versions wrote these files whole: one that ends early, in the palette or
    // in the rows, is refused.
    const ByteVec whole = test::BuildOldLayoutBmp(Pattern(3, 2));
    EXPECT_EQ(DecodeBmp(Bytes(whole).first(600)).refusal, Refusal::Truncated);
    EXPECT_EQ(DecodeBmp(Bytes(whole).first(whole.size() - 1)).reason, "file is cut short");
}

std::uint32_t U32At(const ByteVec& v, std::size_t at) {
    return v[at] | (v[at + 1] << 8) | (v[at + 2] << 16) | (static_cast<std::uint32_t>(v[at + 3]) << 24);
}

TEST(BmpBuild, WritesAStandardHeader) {
    ImageStore s = StoreWith(Pattern(320, 200));
    s.bitsPerPixel = 24;  // whatever the last header read said, the file holds 8 bits
    const ByteVec f = BuildBmpFile(s);
    ASSERT_EQ(f.size(), 1078u + 320 * 200);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(U32At(f, 2), f.size());  // file size, all 32 bits
    EXPECT_EQ(U32At(f, 6), 0u);        // reserved
    EXPECT_EQ(U32At(f, 10), 1078u);    // pixel-data offset
    EXPECT_EQ(U32At(f, 14), 40u);      // info header size
    EXPECT_EQ(U32At(f, 18), 320u);
    EXPECT_EQ(U32At(f, 22), 200u);
    EXPECT_EQ(f[26] | (f[27] << 8), 1);  // planes
    EXPECT_EQ(f[28] | (f[29] << 8), 8);  // bits per pixel
    EXPECT_EQ(U32At(f, 30), 0u);         // no compression
    EXPECT_EQ(U32At(f, 34), 64000u);     // image size
    EXPECT_EQ(U32At(f, 46), 256u);       // colours used
    EXPECT_EQ(U32At(f, 50), 0u);
}

TEST(BmpBuild, PadsRowsAndStoresTheBottomRowFirst) {
    const ImageStore s = StoreWith(Picture{3, 2, {1, 2, 3, 4, 5, 6}});
    const ByteVec f = BuildBmpFile(s);
    ASSERT_EQ(f.size(), 1078u + 8);
    EXPECT_EQ(U32At(f, 2), 1086u);
    EXPECT_EQ(U32At(f, 34), 8u);
    EXPECT_EQ(ByteVec(f.begin() + 1078, f.end()), (ByteVec{4, 5, 6, 0, 1, 2, 3, 0}));
}

TEST(BmpBuild, PaletteComponentsAreWrittenTimesFour) {
    ImageStore s;
    SetPaletteEntry(s, 0, *PaletteEntry6::FromComponents(63, 32, 0));
    SetPaletteEntry(s, 255, *PaletteEntry6::FromComponents(1, 2, 3));
    const ByteVec f = BuildBmpHeader(s);
    EXPECT_EQ(ByteVec(f.begin() + 54, f.begin() + 58), (ByteVec{252, 128, 0, 0}));
    EXPECT_EQ(ByteVec(f.begin() + 1074, f.begin() + 1078), (ByteVec{4, 8, 12, 0}));
    // A height of 0: header and palette only.
    EXPECT_EQ(BuildBmpFile(s).size(), 1078u);
}

TEST(BmpBuild, CarriesTheResolutionOfABmpSourceOnly) {
    ImageStore s = StoreWith(Pattern(4, 2));
    // Header cells of a BMP read with 40-byte info header and 2835 x 5670 pixels/metre.
    BmpRecipe recipe;
    recipe.pixelData = ByteVec(8, 0);
    ByteVec src = BuildBmpFixture(recipe);
    src[42] = 0x26;  // y resolution 0x1626 = 5670
    src[43] = 0x16;
    for (std::size_t n = 1; n <= 54; ++n) s.headerBytes[n] = src[n - 1];
    ByteVec f = BuildBmpFile(s);
    EXPECT_EQ(U32At(f, 38), 2835u);
    EXPECT_EQ(U32At(f, 42), 5670u);
    // After a TGA header (cells 1-18 replaced) the resolution is unknown: 0.
    s.headerBytes[1] = 0;
    s.headerBytes[2] = 1;
    f = BuildBmpFile(s);
    EXPECT_EQ(U32At(f, 38), 0u);
    EXPECT_EQ(U32At(f, 42), 0u);
}

TEST(BmpBuild, ReadsBackThroughTheDecoder) {
    const Picture p = Pattern(127, 9);
    const ImageStore s = StoreWith(p);
    const DecodeResult r = DecodeBmp(BuildBmpFile(s));
    ExpectPicture(r, p);
    EXPECT_EQ(r.image->palette, FixturePalette(256));
}

}  // namespace
}  // namespace zv
