// SPDX-License-Identifier: MIT
// TGA decoding and building over bytes, with fixtures built field by field.
#include "image/codecs/tga_format.h"

#include <gtest/gtest.h>

#include "expect_picture.h"
#include "records/image_store.h"
#include "support/picture_files.h"

namespace zv {
namespace {

using test::BuildTgaFixture;
using test::ByteVec;
using test::ExpectPicture;
using test::Pattern;
using test::Picture;
using test::StoreWith;
using test::TgaRecipe;

// Gives the palette a decoder should produce when the file's map holds `length` entries starting
// at `first`. Entries outside that range keep their value-initialised colour, and the loop also
// stops at 256: a map of 72 from entry 39 fills 39 to 110, and a map of 300 from 0 fills 0 to 255.
Palette FixturePalette(int first, int length) {
    Palette p{};
    for (int v = first; v < first + length && v < 256; ++v) {
        const auto c = test::FixtureColour(v);
        p[static_cast<std::size_t>(v)] = PaletteEntry::FromBytes(c.b, c.g, c.r);
    }
    return p;
}

// Rows of a picture in the order a descriptor gives.
ByteVec Stored(const Picture& p, bool topFirst, bool rightToLeft) {
    ByteVec v;
    for (int k = 0; k < p.height; ++k) {
        // k counts rows as the file stores them and y is the picture row each comes from. With
        // height 5 and the bottom row first, k = 0 takes row 4 and k = 4 takes row 0.
        const int y = topFirst ? k : p.height - 1 - k;
        // Right-to-left order mirrors the column in the same way: at width 13, j = 0 takes column
        // 12.
        for (int j = 0; j < p.width; ++j) v.push_back(p.at(rightToLeft ? p.width - 1 - j : j, y));
    }
    return v;
}

// A run-length stream of the bytes: runs of equal bytes as run packets, the rest as
// raw packets, packets running across rows as the format allows.
ByteVec Rle(const ByteVec& px) {
    ByteVec out;
    std::size_t i = 0;
    while (i < px.size()) {
        std::size_t run = 1;
        while (i + run < px.size() && run < 128 && px[i + run] == px[i]) ++run;
        if (run >= 2) {
            // The top bit marks a run and the low seven bits hold the count less one, so a run of
            // 5 is 0x84 and the longest, 128, is 0xFF. That is why the scan stops at 128.
            out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            out.push_back(px[i]);
            i += run;
        } else {
            std::size_t n = 1;
            // Pixel i already differs from its successor, so n starts at 1. The packet grows until
            // the next byte begins a pair, which is left for a run packet; the last byte has no
            // successor and simply joins. The bytes 0 200 3 1 1 2 become 02 0 200 3, then 81 1,
            // then 00 2.
            while (i + n < px.size() && n < 128 && (i + n + 1 >= px.size() || px[i + n] != px[i + n + 1]))
                ++n;
            out.push_back(static_cast<std::uint8_t>(n - 1));
            out.insert(out.end(), px.begin() + static_cast<std::ptrdiff_t>(i),
                       px.begin() + static_cast<std::ptrdiff_t>(i + n));
            i += n;
        }
    }
    return out;
}

// The footer a TGA 2.0 file ends with: no extension area, no developer area.
ByteVec Footer() {
    // The eight zero bytes are the two 4-byte offsets of the absent areas. With the 17 signature
    // characters and the closing zero the footer is 26 bytes long.
    ByteVec v(8, 0);
    const std::string signature = "TRUEVISION-XFILE.";
    v.insert(v.end(), signature.begin(), signature.end());
    v.push_back(0);
    return v;
}

// Each case stores the same 13 x 5 picture in the order its own descriptor announces, so a single
// expected picture serves them all. A decoder that ignored an origin bit, or misjudged the length
// of the identification field or of the map, would return shifted or mirrored pixels.
TEST(TgaDecode, HonoursTheHeaderFieldsAndTheOrigin) {
    struct Case {
        const char* what;
        std::string id;
        std::uint8_t type;
        std::uint16_t mapFirst, mapLength;
        std::uint8_t entrySize;
        std::uint8_t descriptor;
    };
    const Case kCases[] = {
        {"top-left, 24-bit map", "", 1, 0, 256, 24, 0x20},
        {"bottom-left, the default", "", 1, 0, 256, 24, 0x00},
        {"bottom-left with attribute bits", "", 1, 0, 256, 32, 0x08},
        {"top-right", "", 1, 0, 256, 24, 0x30},
        {"bottom-right", "", 1, 0, 256, 24, 0x10},
        {"an identification field", "made by hand", 1, 0, 256, 24, 0x20},
        {"a short map from entry 39", "", 1, 39, 72, 24, 0x20},
        {"a map of 300 entries", "", 1, 0, 300, 24, 0x20},
        {"32-bit entries", "id", 1, 0, 256, 32, 0x20},
        {"run-length encoded", "", 9, 0, 256, 24, 0x00},
        {"run-length encoded, top-right", "abc", 9, 10, 200, 32, 0x30},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const Picture p = Pattern(13, 5);
        // Bit 0x20 means the top row comes first and bit 0x10 means rows run right to left. The
        // low bits, as in 0x08, count attribute bits and must not affect the order.
        const bool topFirst = c.descriptor & 0x20, rtl = c.descriptor & 0x10;
        const ByteVec stored = Stored(p, topFirst, rtl);
        TgaRecipe recipe;
        recipe.id = c.id;
        recipe.imageType = c.type;
        recipe.mapFirst = c.mapFirst;
        recipe.mapLength = c.mapLength;
        recipe.mapEntrySize = c.entrySize;
        recipe.width = 13;
        recipe.height = 5;
        recipe.descriptor = c.descriptor;
        recipe.pixelData = c.type == 9 ? Rle(stored) : stored;
        const DecodeResult r = DecodeTga(BuildTgaFixture(recipe));
        ExpectPicture(r, p);
        // A failed check inside a helper does not end this test, so the image is looked at only
        // when there is one.
        if (r.accepted()) {
            EXPECT_EQ(r.image->palette, FixturePalette(c.mapFirst, c.mapLength));
        }
    }
}

TEST(TgaDecode, FifteenAndSixteenBitMapsWidenFiveBitComponents) {
    for (std::uint8_t bits : {15, 16}) {
        SCOPED_TRACE(int(bits));
        TgaRecipe recipe;
        recipe.mapEntrySize = bits;
        recipe.mapLength = 256;
        // The recipe's default size is 4 x 2, so eight pixel bytes make a complete picture. Their
        // values do not matter here, since only the palette is compared.
        recipe.pixelData = ByteVec(8, 0);
        const DecodeResult r = DecodeTga(BuildTgaFixture(recipe));
        ASSERT_TRUE(r.accepted());
        for (int i = 0; i < 256; ++i) {
            const auto c = test::FixtureColour(i);
            // 5 bits v -> 8 bits (v << 3) | (v >> 2).
            auto eight = [](int byte) {
                // The fixture colour keeps its upper five bits, and those are then spread over
                // eight by repeating the top bits at the bottom. A byte of 200 gives v = 25 and
                // expects 200 | 6 = 206; 255 gives 31 and expects 248 | 7 = 255, so full
                // brightness survives.
                const int v = byte >> 3;
                return (v << 3) | (v >> 2);
            };
            const PaletteEntry& e = r.image->palette[static_cast<std::size_t>(i)];
            EXPECT_EQ(e.blue, eight(c.b));
            EXPECT_EQ(e.green, eight(c.g));
            EXPECT_EQ(e.red, eight(c.r));
        }
    }
}

// Runs raw (3) and run-length (11) gray images, each with and without a colour map. The palette
// must be the gray ramp in all four combinations, even where the file brings colours of its own.
TEST(TgaDecode, GrayImagesGetAGrayRamp) {
    const Picture p = Pattern(6, 3);
    for (std::uint8_t type : {3, 11}) {
        for (std::uint8_t mapType : {0, 1}) {  // a map that gray pixels do not use is skipped
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " map " << int(mapType));
            TgaRecipe recipe;
            recipe.imageType = type;
            recipe.mapType = mapType;
            recipe.mapLength = 16;
            recipe.width = 6;
            recipe.height = 3;
            // Descriptor 0 means bottom row first, which is why the pixels are stored with
            // topFirst false. The two have to change together.
            recipe.descriptor = 0;
            const ByteVec stored = Stored(p, false, false);
            recipe.pixelData = type == 11 ? Rle(stored) : stored;
            const DecodeResult r = DecodeTga(BuildTgaFixture(recipe));
            ExpectPicture(r, p);
            if (r.accepted()) {
                EXPECT_EQ(r.image->palette, GrayRamp());
            }
        }
    }
    EXPECT_EQ(GrayRamp()[255], PaletteEntry::Gray(255));
    // Going from eight bits to six drops the two low bits: 7 becomes 1, where rounding to the
    // nearest step would give 2.
    EXPECT_EQ(GrayRamp()[7].Vga(), *PaletteEntry6::FromComponents(1, 1, 1));
}

// Colour mode 0 requires all pixels to be at most 15; a single pixel of 16 or more makes it 1. The
// cases move the high pixel around the picture, so a decoder that sampled one column, or just the
// first or last pixel, would fail some of them.
TEST(TgaDecode, ColourModeLooksAtEveryPixel) {
    struct Case {
        const char* what;
        ByteVec pixels;  // 3 x 2, top row first
        int mode;
    };
    const Case kCases[] = {
        {"all entries up to 15", {0, 15, 3, 15, 1, 2}, 0},
        {"leftmost column low, entry 200 inside", {0, 200, 3, 1, 1, 2}, 1},
        {"only the last pixel high", {0, 0, 0, 0, 0, 16}, 1},
        {"a leftmost pixel high", {16, 0, 0, 0, 0, 0}, 1},
        {"only the first pixel high, in a raw packet before a run", {200, 1, 1, 1, 1, 1}, 1},
    };
    // Stored raw and run-length encoded alike: the last pixel (low in most cases
    // here) decides nothing by itself.
    for (const std::uint8_t type : {tga::kTypeColourMapped, tga::kTypeColourMappedRle}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.what << ", type " << int(type));
            TgaRecipe recipe;
            recipe.imageType = type;
            recipe.width = 3;
            recipe.height = 2;
            // The run-length form of the last case is 00 200 84 1: the high pixel sits alone in a
            // raw packet and a run of five low ones follows.
            recipe.pixelData = type == tga::kTypeColourMappedRle ? Rle(c.pixels) : c.pixels;
            const DecodeResult r = DecodeTga(BuildTgaFixture(recipe));
            ASSERT_TRUE(r.accepted());
            EXPECT_EQ(r.image->colourMode, c.mode);
        }
    }
}

// Each case alters a recipe that otherwise describes a 4 x 2 picture with its eight pixels, then
// expects both the refusal kind and the exact wording. The lambdas capture nothing, which lets
// them convert to the plain function pointer in Case.
TEST(TgaDecode, RefusesWhatItCannotShowAndSaysWhy) {
    struct Case {
        const char* what;
        void (*change)(TgaRecipe&);
        Refusal why;
        const char* reason;
    };
    const Case kCases[] = {
        {"16 bits per pixel", [](TgaRecipe& s) { s.depth = 16; }, Refusal::SupportRule, "16-bit TGA"},
        {"true colour",
         [](TgaRecipe& s) {
             s.imageType = 2;
             // With type 2 and 24 bits the expected reason names the depth, while type 2 at 8 bits
             // is refused for its type. The depth therefore has to be judged before the image
             // type.
             s.depth = 24;
         },
         Refusal::SupportRule, "24-bit TGA"},
        {"true colour at 8 bits", [](TgaRecipe& s) { s.imageType = 2; }, Refusal::Compression,
         "true-colour TGA"},
        {"no image", [](TgaRecipe& s) { s.imageType = 0; }, Refusal::Compression, "TGA without a picture"},
        {"321 wide", [](TgaRecipe& s) { s.width = 321; }, Refusal::SupportRule,
         "321 x 2 is larger than 320 x 200"},
        {"width 32768", [](TgaRecipe& s) { s.width = 32768; }, Refusal::SupportRule,
         "32768 x 2 is larger than 320 x 200"},
        {"201 high", [](TgaRecipe& s) { s.height = 201; }, Refusal::SupportRule,
         "4 x 201 is larger than 320 x 200"},
        {"0 wide", [](TgaRecipe& s) { s.width = 0; }, Refusal::Empty, "0 x 2 has no pixels"},
        {"0 high", [](TgaRecipe& s) { s.height = 0; }, Refusal::Empty, "4 x 0 has no pixels"},
        {"colour-mapped without a map", [](TgaRecipe& s) { s.mapType = 0; }, Refusal::Layout,
         "damaged header"},
        {"8-bit map entries", [](TgaRecipe& s) { s.mapEntrySize = 8; }, Refusal::Layout, "damaged header"},
        {"an unknown map type", [](TgaRecipe& s) { s.mapType = 2; }, Refusal::Layout, "damaged header"},
        {"gray with an unknown map type",
         [](TgaRecipe& s) {
             s.imageType = 3;
             s.mapType = 2;
         },
         Refusal::Layout, "damaged header"},
        {"run-length gray with an unknown map type",
         [](TgaRecipe& s) {
             s.imageType = 11;
             s.mapType = 2;
             // 0x87 is a run of eight, exactly the 4 x 2 picture, so the stream is complete and
             // the map type is the one thing left to refuse.
             s.pixelData = {0x87, 1};
         },
         Refusal::Layout, "damaged header"},
        {"no pixels after the map", [](TgaRecipe& s) { s.pixelData.clear(); }, Refusal::Layout,
         "no pixel data"},
        {"a run-length stream that is only the footer",
         [](TgaRecipe& s) {
             s.imageType = 9;
             // Read as packets, the footer's zeros would give four one-pixel raw packets and its
             // 'T' (0x54) a raw packet of 85. The decoder must recognise the footer first and
             // report that there are no pixels.
             s.pixelData = Footer();
         },
         Refusal::Layout, "no pixel data"},
        {"pixels cut short", [](TgaRecipe& s) { s.pixelData.resize(5); }, Refusal::Truncated,
         "file is cut short"},
        {"run-length stream cut short",
         [](TgaRecipe& s) {
             s.imageType = 9;
             s.pixelData = {0x83, 9, 0x01, 4};  // four 9s, then a raw packet of two with one byte
         },
         Refusal::Truncated, "file is cut short"},
        {"run-length stream that ends early",
         [](TgaRecipe& s) {
             s.imageType = 9;
             // One run of four ends cleanly between packets but covers just half of the eight
             // pixels, so the pixel count has to be checked as well as the packet bounds.
             s.pixelData = {0x83, 9};
         },
         Refusal::Truncated, "file is cut short"},
        {"a packet past the last pixel",
         [](TgaRecipe& s) {
             s.imageType = 9;
             // 0xFF announces 128 pixels where the picture has room for eight. This counts as
             // damage, not as a short file.
             s.pixelData = {0xFF, 7};
         },
         Refusal::Layout, "damaged run-length data"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TgaRecipe recipe;
        recipe.pixelData = ByteVec(8, 1);
        c.change(recipe);
        const DecodeResult r = DecodeTga(BuildTgaFixture(recipe));
        EXPECT_EQ(r.refusal, c.why);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_FALSE(r.image.has_value());
    }
}

TEST(TgaDecode, AFooterAfterThePixelsIsNoPartOfThem) {
    const Picture p = Pattern(5, 3);
    for (const std::uint8_t type : {tga::kTypeColourMapped, tga::kTypeColourMappedRle}) {
        SCOPED_TRACE(int(type));
        TgaRecipe recipe;
        recipe.imageType = type;
        recipe.width = 5;
        recipe.height = 3;
        // The pixels go in without Stored, so this relies on the recipe's default descriptor
        // meaning top row first, left to right.
        recipe.pixelData = type == tga::kTypeColourMappedRle ? Rle(p.pixels) : p.pixels;
        const ByteVec footer = Footer();
        recipe.pixelData.insert(recipe.pixelData.end(), footer.begin(), footer.end());
        ExpectPicture(DecodeTga(BuildTgaFixture(recipe)), p);
    }
}

TEST(TgaDecode, ShortFilesAreRefused) {
    TgaRecipe recipe;
    recipe.width = 4;
    recipe.height = 2;
    recipe.pixelData = {1, 2, 3, 4, 5, 6, 7, 8};
    const ByteVec whole = BuildTgaFixture(recipe);
    // Within the header the missing bytes are 32: the width reads 32 + 32 * 256.
    const DecodeResult empty = DecodeTga({});
    // A width of 8224 would also break the 320 limit, yet the expected reason is the short file:
    // the length has to be judged before the size.
    EXPECT_EQ(empty.fields.width, 32 + 32 * 256);
    EXPECT_EQ(empty.reason, "file is cut short");
    // The cuts fall inside the header, right after its 18 bytes, one byte before the end of a full
    // 24-bit map (18 + 768 - 1), and one byte before the end of the file.
    for (std::size_t cut : {std::size_t{10}, std::size_t{18}, std::size_t{785}, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(DecodeTga(Bytes(whole).first(cut)).refusal, Refusal::Truncated);
    }
}

TEST(TgaDecode, OldLayoutFilesReadTopRowFirst) {
    for (int w : {1, 3, 320}) {
        SCOPED_TRACE(w);
        const Picture p = Pattern(w, 3);
        const DecodeResult r = DecodeTga(test::BuildOldLayoutTga(p));
        ExpectPicture(r, p);
        EXPECT_EQ(r.image->palette, FixturePalette(0, 256));
    }
    // Its descriptor 0 would mean bottom row first; the old layout reads top first.
    const ByteVec f = test::BuildOldLayoutTga(Pattern(3, 3));
    EXPECT_EQ(f[17], 0);
    EXPECT_EQ(DecodeTga(Bytes(f).first(700)).refusal, Refusal::Truncated);
    EXPECT_EQ(DecodeTga(Bytes(f).first(f.size() - 1)).refusal, Refusal::Truncated);
}

TEST(TgaBuild, WritesAStandardHeaderAndTopRowFirst) {
    ImageStore s = StoreWith(Pattern(320, 200));
    s.bitsPerPixel = 4;  // not consulted: the file always holds 8 bits
    const ByteVec f = BuildTgaFile(s);
    ASSERT_EQ(f.size(), 786u + 320 * 200);
    // In order: no identification field, a colour map, type 1, first entry 0, 256 entries (0, 1)
    // of 24 bits, origin 0, 0, width 320 (64 + 256), height 200, 8 bits per pixel, and descriptor
    // 0x20 for top row first.
    EXPECT_EQ(ByteVec(f.begin(), f.begin() + 18),
              (ByteVec{0, 1, 1, 0, 0, 0, 1, 24, 0, 0, 0, 0, 64, 1, 200, 0, 8, 32}));
    EXPECT_EQ(ByteVec(f.begin() + 786, f.begin() + 786 + 320),
              ByteVec(s.pixelRows[0].begin(), s.pixelRows[0].end()));

    ImageStore one;
    one.width = one.height = 1;
    SetPaletteEntry(one, 0, *PaletteEntry6::FromComponents(63, 0, 21));
    const ByteVec g = BuildTgaFile(one);
    // Even a single pixel comes with the whole map: 18 + 256 * 3 + 1 = 787 bytes.
    EXPECT_EQ(g.size(), 787u);
    // Six-bit components are written as eight-bit ones by multiplying by 4, so 63, 0, 21 becomes
    // 252, 0, 84.
    EXPECT_EQ(ByteVec(g.begin() + 18, g.begin() + 21), (ByteVec{252, 0, 84}));
}

TEST(TgaBuild, ReadsBackThroughTheDecoder) {
    const Picture p = Pattern(77, 13);
    const DecodeResult r = DecodeTga(BuildTgaFile(StoreWith(p)));
    ExpectPicture(r, p);
    EXPECT_EQ(r.image->palette, FixturePalette(0, 256));
}

}  // namespace
}  // namespace zv
