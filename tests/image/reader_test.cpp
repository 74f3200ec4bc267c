// SPDX-License-Identifier: MIT
// The readers on real files: what a load puts into the store and what it leaves,
// the status line, the refusal and its key wait, and the probe.
#include <gtest/gtest.h>

#include "image/bmp_reader.h"
#include "image/tga_reader.h"
#include "platform/service_error.h"
#include "support/picture_store.h"
#include "support/test_session.h"

namespace zv {
namespace {

using test::BmpRecipe;
using test::ByteVec;
using test::Pattern;
using test::Picture;

ByteVec Bmp(const Picture& p, std::uint16_t bits = 8) {
    BmpRecipe recipe;
    recipe.width = p.width;
    recipe.height = p.height;
    recipe.bitCount = bits;
    recipe.pixelData = test::StoredRows(p, 4, false);
    return test::BuildBmpFixture(recipe);
}

ByteVec Tga(const Picture& p, std::uint8_t depth = 8) {
    test::TgaRecipe recipe;
    recipe.width = static_cast<std::uint16_t>(p.width);
    recipe.height = static_cast<std::uint16_t>(p.height);
    recipe.depth = depth;
    recipe.pixelData = p.pixels;
    return test::BuildTgaFixture(recipe);
}

std::string Trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

// A store that already holds something, so that what a load leaves shows.
void FillWithEarlierImage(ImageStore& s) {
    for (auto& row : s.pixelRows) row.fill(0x77);
    for (int i = 0; i < 256; ++i) SetPaletteEntry(s, i, *PaletteEntry6::FromComponents(1, 2, 3));
    s.colourCount = 99;
    s.packedSize = 1234;
    s.unpackedSize = 5678;
}

TEST(LoadBmp, FillsTheStoreFromTheFile) {
    test::TestSession t;
    const Picture p = Pattern(100, 50);
    const ByteVec file = Bmp(p);
    t.WriteFile("Photo.BMP", file);
    FillWithEarlierImage(t.s.image);
    t.s.browser.currentName = "Photo.BMP";

    ASSERT_TRUE(LoadBmp(t.s));
    EXPECT_EQ(Trimmed(t.s.browser.statusMessage), "Loading Photo.BMP");
    const ImageStore& im = t.s.image;
    EXPECT_EQ(test::StorePicture(im, 100, 50).pixels, p.pixels);
    EXPECT_TRUE(test::HasFixturePalette(im));
    for (int y = 0; y < 50; ++y) EXPECT_EQ(im.pixelRows[y][100], 32) << y;  // blank after the width
    EXPECT_EQ(im.pixelRows[50][0], 0x77);  // rows from the height on are kept
    EXPECT_EQ(im.pixelRows[199][319], 0x77);
    EXPECT_EQ(im.width, 100);
    EXPECT_EQ(im.height, 50);
    EXPECT_EQ(im.bitsPerPixel, 8);
    EXPECT_EQ(im.colourCount, 256);
    EXPECT_EQ(im.packedSize, static_cast<std::int32_t>(file.size()));
    EXPECT_EQ(im.unpackedSize, 5000);
    EXPECT_EQ(im.colourMode, 1);
    for (int n = 1; n <= 54; ++n) EXPECT_EQ(im.headerBytes[n], file[n - 1]) << n;
    EXPECT_EQ(t.s.browser.progressPercent, 98);  // the last figure: 100 * 49 / 50
    EXPECT_EQ(t.display.polls, 0u);              // no key wait
}

TEST(LoadBmp, AFourBitFileFillsTheStoreAndKeepsItsDepth) {
    test::TestSession t;
    Picture p = Pattern(9, 5);
    for (auto& v : p.pixels) v &= 0x0F;
    BmpRecipe recipe;
    recipe.width = 9;
    recipe.height = 5;
    recipe.bitCount = 4;
    recipe.paletteEntries = 16;
    recipe.pixelData = test::PackedRows(p, 4);
    t.WriteFile("SIXTEEN.BMP", test::BuildBmpFixture(recipe));
    FillWithEarlierImage(t.s.image);
    t.s.browser.currentName = "SIXTEEN.BMP";

    ASSERT_TRUE(LoadBmp(t.s));
    const ImageStore& im = t.s.image;
    EXPECT_EQ(test::StorePicture(im, 9, 5).pixels, p.pixels);
    EXPECT_EQ(im.bitsPerPixel, 4);  // as the file says, for the information box
    EXPECT_EQ(im.colourCount, 16);
    const auto c = test::FixtureColour(15);
    EXPECT_EQ(im.paletteRgb[1][15], c.b / 4);
    EXPECT_EQ(im.paletteRgb[3][15], c.r / 4);
    for (int i = 16; i < 256; ++i) EXPECT_EQ(im.paletteDac[static_cast<std::size_t>(i)], 0) << i;  // black
}

TEST(LoadBmp, ARefusedFileChangesTheHeaderFieldsOnlyAndWaitsForAKey) {
    struct Case {
        const char* what;
        ByteVec file;
        int width, height, bits, colourCount;
        const char* message;
    };
    const Picture p = Pattern(30, 20);
    ByteVec truncated = Bmp(p);
    truncated.resize(600);  // inside the palette
    const Case kCases[] = {
        {"24 bits: the colour count stays", Bmp(p, 24), 30, 20, 24, 99,
         "Unsupported File Format: 24-bit BMP"},
        {"4 bits, 640 x 480", Bmp(Pattern(640, 480), 4), 640, 480, 4, 16,
         "Unsupported File Format: 640 x 480 is larger than 320 x 200"},
        {"640 x 480", Bmp(Pattern(640, 480)), 640, 480, 8, 256,
         "Unsupported File Format: 640 x 480 is larger than 320 x 200"},
        {"ends inside its palette", truncated, 30, 20, 8, 256, "Unsupported File Format: file is cut short"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        test::TestSession t;
        t.WriteFile("X.BMP", c.file);
        FillWithEarlierImage(t.s.image);
        const auto rowsBefore = t.s.image.pixelRows;
        const auto paletteBefore = t.s.image.paletteRgb;
        const auto dacBefore = t.s.image.paletteDac;
        t.s.browser.currentName = "X.BMP";
        t.display.AddKey("q");

        EXPECT_FALSE(LoadBmp(t.s));
        EXPECT_EQ(Trimmed(t.s.browser.statusMessage), c.message);
        EXPECT_GE(t.display.polls, 1u);      // the key ended the wait ...
        EXPECT_EQ(t.s.browser.lastKey, "");  // ... and is no command
        const ImageStore& im = t.s.image;
        EXPECT_EQ(im.pixelRows, rowsBefore);
        EXPECT_EQ(im.paletteRgb, paletteBefore);
        EXPECT_EQ(im.paletteDac, dacBefore);
        EXPECT_EQ(im.width, c.width);
        EXPECT_EQ(im.height, c.height);
        EXPECT_EQ(im.bitsPerPixel, c.bits);
        EXPECT_EQ(im.colourCount, c.colourCount);
        EXPECT_EQ(im.packedSize, static_cast<std::int32_t>(c.file.size()));
        EXPECT_EQ(im.unpackedSize, c.width * c.height);
        EXPECT_EQ(im.colourMode, 1);
    }
}

TEST(LoadBmp, AMissingFileIsAFailureOfTheFileServiceAndCreatesNothing) {
    test::TestSession t;
    t.s.browser.currentName = "GONE.BMP";
    try {
        LoadBmp(t.s);
        FAIL() << "no failure";
    } catch (const ServiceError& e) {
        EXPECT_EQ(e.message(), kFileNotFound);
    }
    EXPECT_TRUE(t.Entries().empty());
}

TEST(LoadTga, ReplacesOnlyWhatATgaSupplies) {
    // A 100 x 50 BMP, then a 20 x 10 TGA: the TGA's rows on top, blank after 20
    // bytes; the BMP's rows below them; header cells 19-54 still the BMP's; the
    // sizes the BMP load set are kept.
    test::TestSession t;
    const ByteVec bmp = Bmp(Pattern(100, 50, 1));
    const Picture small = Pattern(20, 10, 2);
    const ByteVec tga = Tga(small);
    t.WriteFile("BIG.BMP", bmp);
    t.WriteFile("small.tga", tga);
    t.s.browser.currentName = "BIG.BMP";
    ASSERT_TRUE(LoadBmp(t.s));
    const ImageStore afterBmp = t.s.image;
    t.s.browser.currentName = "small.tga";
    ASSERT_TRUE(LoadTga(t.s));

    const ImageStore& im = t.s.image;
    EXPECT_EQ(Trimmed(t.s.browser.statusMessage), "Loading small.tga");
    EXPECT_EQ(test::StorePicture(im, 20, 10).pixels, small.pixels);
    for (int y = 0; y < 10; ++y)
        for (int x = 20; x < 320; ++x) ASSERT_EQ(im.pixelRows[y][x], 32);
    for (int y = 10; y < 200; ++y) ASSERT_EQ(im.pixelRows[y], afterBmp.pixelRows[y]) << y;
    for (int n = 1; n <= 18; ++n) EXPECT_EQ(im.headerBytes[n], tga[n - 1]) << n;
    for (int n = 19; n <= 54; ++n) EXPECT_EQ(im.headerBytes[n], bmp[n - 1]) << n;
    EXPECT_EQ(im.packedSize, afterBmp.packedSize);
    EXPECT_EQ(im.unpackedSize, afterBmp.unpackedSize);
    EXPECT_EQ(im.width, 20);
    EXPECT_EQ(im.height, 10);
    EXPECT_TRUE(test::HasFixturePalette(im));
    EXPECT_EQ(t.s.browser.progressPercent, 90);
}

TEST(LoadTga, ColourModeComesFromThePixelsAndARefusalSetsIt0) {
    test::TestSession t;
    t.WriteFile("LOW.TGA", Tga(Picture{3, 1, {1, 15, 2}}));
    t.WriteFile("HIGH.TGA", Tga(Picture{3, 1, {1, 2, 200}}));
    t.WriteFile("DEEP.TGA", Tga(Pattern(3, 1), 16));
    t.s.browser.currentName = "HIGH.TGA";
    ASSERT_TRUE(LoadTga(t.s));
    EXPECT_EQ(t.s.image.colourMode, 1);
    t.s.browser.currentName = "LOW.TGA";
    ASSERT_TRUE(LoadTga(t.s));
    EXPECT_EQ(t.s.image.colourMode, 0);

    t.s.image.colourMode = 1;
    const auto rows = t.s.image.pixelRows;
    t.s.browser.currentName = "DEEP.TGA";
    t.display.AddKey(" ");
    EXPECT_FALSE(LoadTga(t.s));
    EXPECT_EQ(t.s.image.colourMode, 0);
    EXPECT_EQ(t.s.image.bitsPerPixel, 16);
    EXPECT_EQ(t.s.image.pixelRows, rows);
    EXPECT_EQ(Trimmed(t.s.browser.statusMessage), "Unsupported File Format: 16-bit TGA");
}

TEST(LoadBmp, PaletteBytesLoseTheirLowTwoBits) {
    test::TestSession t;
    ByteVec f = Bmp(Pattern(2, 1));
    const std::size_t entry = 54 + 4 * 7;  // palette entry 7
    f[entry] = 255;
    f[entry + 1] = 3;
    f[entry + 2] = 4;
    t.WriteFile("P.BMP", f);
    t.s.browser.currentName = "P.BMP";
    ASSERT_TRUE(LoadBmp(t.s));
    EXPECT_EQ(t.s.image.paletteRgb[1][7], 63);
    EXPECT_EQ(t.s.image.paletteRgb[2][7], 0);
    EXPECT_EQ(t.s.image.paletteRgb[3][7], 1);
    EXPECT_EQ(t.s.image.paletteDac[7], 63 * 65536 + 0 * 256 + 1);
}

TEST(ProbeHeader, AgreesWithTheReaderAndTouchesOnlyTheHeaderFields) {
    struct Case {
        const char* what;
        const char* type;
        ByteVec file;
    };
    const Picture p = Pattern(16, 8);
    ByteVec shortBmp = Bmp(p);
    shortBmp.resize(1000);
    ByteVec shortTga = Tga(p);
    shortTga.resize(100);
    ByteVec topDown = Bmp(p);
    topDown[25] = 0xFF;  // height -8 + ...: make it negative
    topDown[24] = 0xFF;
    topDown[23] = 0xFF;
    topDown[22] = 0xF8;
    const Case kCases[] = {
        {"a good BMP", "BMP", Bmp(p)},
        {"a top-down BMP", "BMP", topDown},
        {"a 320 x 200 BMP", "BMP", Bmp(Pattern(320, 200))},
        {"a 321 x 200 BMP", "BMP", Bmp(Pattern(321, 200))},
        {"a 24-bit BMP", "BMP", Bmp(p, 24)},
        {"a BMP ending in its palette", "BMP", shortBmp},
        {"an empty BMP", "BMP", {}},
        {"a good TGA", "TGA", Tga(p)},
        {"a 16-bit TGA", "TGA", Tga(p, 16)},
        {"a TGA ending in its map", "TGA", shortTga},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        test::TestSession t;
        t.WriteFile("F.X", c.file);
        FillWithEarlierImage(t.s.image);
        const ImageStore before = t.s.image;
        t.s.browser.fileType = c.type;
        t.s.browser.currentName = "F.X";
        ProbeHeader(t.s);
        const int unsupported = t.s.browser.unsupported;
        const ImageStore& im = t.s.image;
        EXPECT_EQ(im.pixelRows, before.pixelRows);
        EXPECT_EQ(im.paletteRgb, before.paletteRgb);
        EXPECT_EQ(im.colourMode, before.colourMode);
        EXPECT_EQ(im.packedSize, before.packedSize);
        EXPECT_EQ(im.unpackedSize, before.unpackedSize);
        const ImageStore probed = im;

        t.display.AddKey(" ");
        const bool loaded = std::string(c.type) == "BMP" ? LoadBmp(t.s) : LoadTga(t.s);
        EXPECT_EQ(loaded, unsupported == 0);
        EXPECT_EQ(t.s.image.width, probed.width);
        EXPECT_EQ(t.s.image.height, probed.height);
        EXPECT_EQ(t.s.image.bitsPerPixel, probed.bitsPerPixel);
        EXPECT_EQ(t.s.image.colourCount, probed.colourCount);
        EXPECT_EQ(t.s.image.headerBytes, probed.headerBytes);
    }
    // A snapshot has no header to probe.
    test::TestSession t;
    t.s.browser.fileType = "BSV";
    t.s.browser.currentName = "ANY.BSV";
    t.s.browser.unsupported = 0;
    ProbeHeader(t.s);
    EXPECT_EQ(t.s.browser.unsupported, 1);
}

}  // namespace
}  // namespace zv
