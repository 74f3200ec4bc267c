// SPDX-License-Identifier: MIT
// The F2 box: its frame, its values and their places.
#include "image/file_info.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "image/codecs/gif_format.h"
#include "image/codecs/pcx_format.h"
#include "image/codecs/png_format.h"
#include "platform/service_error.h"
#include "support/picture_files.h"
#include "support/picture_store.h"
#include "support/screen_dump.h"
#include "support/test_session.h"

namespace zv {
namespace {

using test::ByteVec;

// Columns 20 to 64 of rows 5 to 16.
std::vector<std::string> Box(const TextScreen& t) {
    std::vector<std::string> rows;
    for (int row = 5; row <= 16; ++row) rows.push_back(test::RowUtf8(t, row, 20, 45));
    return rows;
}

ByteVec Bmp(int w, int h, std::uint16_t bits = 8) {
    test::BmpRecipe recipe;
    recipe.width = w;
    recipe.height = h;
    recipe.bitCount = bits;
    recipe.pixelData = ByteVec(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 1);
    return test::BuildBmpFixture(recipe);
}

// The headers and palette of a BMP of any size, without its pixels.
ByteVec BmpHeaders(std::int32_t w, std::int32_t h) {
    test::BmpRecipe recipe;
    recipe.width = w;
    recipe.height = h;
    return test::BuildBmpFixture(recipe);
}

ByteVec Tga(int w, int h) {
    test::TgaRecipe recipe;
    recipe.width = static_cast<std::uint16_t>(w);
    recipe.height = static_cast<std::uint16_t>(h);
    recipe.pixelData = ByteVec(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 1);
    return test::BuildTgaFixture(recipe);
}

struct Shown {
    std::vector<std::string> box;
    ImageStore image;
};

Shown Show(const std::string& type, const std::string& name, const ByteVec& file) {
    test::TestSession t;
    t.WriteFile(name, file);
    t.s.browser.fileType = type;
    t.s.browser.currentName = name;
    t.s.image.colourCount = 99;  // what an earlier file left
    t.display.AddKey("x");
    ShowFileInfo(t.s);
    EXPECT_GE(t.display.polls, 1u);
    return {Box(t.machine.text), t.s.image};
}

TEST(ShowFileInfo, A320By200Bmp) {
    const Shown s = Show("BMP", "photo.bmp", Bmp(320, 200));
    const std::vector<std::string> want = {
        "╔═══════════════════════════════════════════╗", "║  File Info                                ║",
        "║                                           ║", "║    Filename   :    PHOTO.BMP              ║",
        "║    Dimensions :    320 * 200              ║", "║    Bits       :    8                      ║",
        "║    Colours    :    256                    ║", "║    Packed     :    65078 bytes   63.6 Kb  ║",
        "║    Unpacked   :    64000 bytes   62.5 Kb  ║", "║                                           ║",
        "║                                           ║", "╚═══════════════════════════════════════════╝",
    };
    ASSERT_EQ(s.box.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(s.box[i], want[i]) << "row " << 5 + i;
    EXPECT_EQ(s.image.packedSize, 65078);
    EXPECT_EQ(s.image.unpackedSize, 64000);
}

TEST(ShowFileInfo, ValuesForOtherFiles) {
    struct Case {
        const char* what;
        const char* type;
        const char* name;
        ByteVec file;
        const char* dimensions;  // row 9 from column 40, 14 characters
        const char* bits;        // row 10
        const char* colours;     // row 11
        const char* packed;      // row 12 from column 40: bytes, then the Kb figure at 54
        const char* unpacked;
    };
    const Case kCases[] = {
        {"the same picture as TGA: its real size", "TGA", "PHOTO.TGA", Tga(320, 200), " 320 * 200    ", " 8 ",
         " 256 ", " 64786 bytes   63.3", " 64000 bytes   62.5"},
        {"640 x 480, which no view accepts", "BMP", "BIG.BMP", Bmp(640, 480), " 640 * 480    ", " 8 ",
         " 256 ", "308278 bytes  301.1", "307200 bytes  300.0"},
        {"4 bits", "BMP", "F.BMP", Bmp(8, 2, 4), " 8 * 2        ", " 4 ", " 16 ", "  1094 bytes    1.1",
         "    16 bytes    0.0"},
        {"24 bits", "BMP", "T.BMP", Bmp(8, 2, 24), " 8 * 2        ", " 24 ", " 16777216 ",
         "  1094 bytes    1.1", "    16 bytes    0.0"},
        // Too short for a header: nothing to show but the file's own size.
        {"a header cut short", "BMP", "E.BMP", ByteVec(10, 0), "              ", "      ", "           ",
         "    10 bytes    0.0", "     0 bytes    0.0"},
        // The new types in the same form: their sizes on disk depend on the compressor.
        {"a PNG", "PNG", "P.PNG", BuildPngFile(test::StoreWith(test::Pattern(37, 13))), " 37 * 13      ",
         " 8 ", " 256 ", nullptr, "   481 bytes    0.5"},
        {"a GIF", "GIF", "G.GIF", BuildGifFile(test::StoreWith(test::Pattern(300, 199))), " 300 * 199    ",
         " 8 ", " 256 ", nullptr, " 59700 bytes   58.3"},
        // A file whose contents are another type's shows that type's header, as the
        // reader's refusal names it, whatever the listed type's fields would read.
        {"a PNG named .bmp", "BMP", "P.BMP", BuildPngFile(test::StoreWith(test::Pattern(37, 13))),
         " 37 * 13      ", " 8 ", " 256 ", nullptr, "   481 bytes    0.5"},
        {"a PCX named .bmp, its header longer than a BMP's", "BMP", "X.BMP",
         BuildPcxFile(test::StoreWith(test::Pattern(30, 7))), " 30 * 7       ", " 8 ", " 256 ", nullptr,
         "   210 bytes    0.2"},
        {"a GIF named .tga", "TGA", "G.TGA", BuildGifFile(test::StoreWith(test::Pattern(12, 5))),
         " 12 * 5       ", " 8 ", " 256 ", nullptr, "    60 bytes    0.1"},
        {"an empty file",
         "TGA",
         "E.TGA",
         {},
         "              ",
         "      ",
         "           ",
         "     0 bytes    0.0",
         "     0 bytes    0.0"},
        // 32-bit fields: the numbers lose their blanks to stay whole inside the box,
        // and a size too wide for its field shows "%" and runs into the label only.
        {"the largest fields", "BMP", "HUGE.BMP", BmpHeaders(2147483647, -2147483647 - 1),
         "2147483647 * 2147483648", " 8 ", " 256 ", "  1078 bytes    1.1", "****** bytes    4.0 Eb  "},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        test::TestSession t;
        t.WriteFile(c.name, c.file);
        t.s.browser.fileType = c.type;
        t.s.browser.currentName = c.name;
        t.display.AddKey("x");
        ShowFileInfo(t.s);
        const TextScreen& s = t.machine.text;
        const std::string dims = c.dimensions;
        EXPECT_EQ(test::RowUtf8(s, 9, 40, static_cast<int>(dims.size())), dims);
        EXPECT_EQ(test::RowUtf8(s, 10, 40, static_cast<int>(std::string(c.bits).size())), c.bits);
        EXPECT_EQ(test::RowUtf8(s, 11, 40, static_cast<int>(std::string(c.colours).size())), c.colours);
        if (c.packed != nullptr) {
            EXPECT_EQ(test::RowUtf8(s, 12, 40, 19), c.packed);
        }
        EXPECT_EQ(test::RowUtf8(s, 13, 40, static_cast<int>(std::string(c.unpacked).size())), c.unpacked);
        for (int row = 6; row <= 15; ++row) EXPECT_EQ(test::RowUtf8(s, row, 64, 1), "║") << "row " << row;
    }
}

// However large the file (sparse here), each figure keeps to its field: a byte count
// too long for it shows as asterisks, and the size moves to the unit that fits.
TEST(ShowFileInfo, AFileOfGigabytesKeepsEveryFigureInsideItsField) {
    struct Case {
        std::uint64_t size;
        const char* row;
    };
    const Case kCases[] = {
        {999'999, "║    Packed     :   999999 bytes  976.6 Kb  ║"},
        {1'000'000, "║    Packed     :   ****** bytes  976.6 Kb  ║"},
        {3ull << 30, "║    Packed     :   ****** bytes    3.0 Gb  ║"},
        {4ull << 30, "║    Packed     :   ****** bytes    4.0 Gb  ║"},
        {5ull << 40, "║    Packed     :   ****** bytes    5.0 Tb  ║"},
    };
    for (const Case& c : kCases) {
        test::TestSession t;
        t.WriteFile("BIG.BMP", Bmp(4, 2));
        std::filesystem::resize_file(t.Path("BIG.BMP"), c.size);
        t.s.browser.fileType = "BMP";
        t.s.browser.currentName = "BIG.BMP";
        t.display.AddKey("x");
        ShowFileInfo(t.s);
        EXPECT_EQ(test::RowUtf8(t.machine.text, 12, 20, 45), c.row) << c.size;
        EXPECT_EQ(t.s.image.packedSize, std::min<std::uint64_t>(c.size, 2147483647));
    }
}

// A name that went after it was listed is "File not found", even where a file whose
// name differs only in letter case is there: that file is another picture.
TEST(ShowFileInfo, ANameThatWentIsNotFoundThoughACaseTwinIsThere) {
    test::TestSession t;
    t.WriteFile("PHOTO.BMP", Bmp(4, 2));
    t.s.browser.fileType = "BMP";
    t.s.browser.currentName = "photo.bmp";
    try {
        ShowFileInfo(t.s);
        ADD_FAILURE() << "the twin's header was shown";
    } catch (const ServiceError& e) {
        EXPECT_EQ(e.message(), kFileNotFound);
    }
}

TEST(ShowFileInfo, NamesInCapitalsAndCutToTheBox) {
    const Shown shortName = Show("BMP", "lower.bmp", Bmp(2, 2));
    EXPECT_EQ(shortName.box[3], "║    Filename   :    LOWER.BMP              ║");
    const Shown longName = Show("BMP", "a picture with a long name.bmp", Bmp(2, 2));
    EXPECT_EQ(longName.box[3], "║    Filename   :    A PICTURE WITH A LONG ~║");
    // A UTF-8 name shows its letters, not its bytes; only a-z change case.
    const Shown accented = Show("BMP", "ünï.bmp", Bmp(2, 2));
    EXPECT_EQ(accented.box[3], "║    Filename   :    üNï.BMP                ║");
}

TEST(ShowFileInfo, FillsTheHeaderFieldsAndLeavesThePicture) {
    test::TestSession t;
    const ByteVec f = Tga(20, 10);
    t.WriteFile("A.TGA", f);
    for (int n = 1; n <= 54; ++n) t.s.image.headerBytes[n] = 0xAB;
    t.s.image.pixelRows[0].fill(7);
    t.s.image.colourMode = 1;
    t.s.browser.fileType = "TGA";
    t.s.browser.currentName = "A.TGA";
    const std::string status = t.s.browser.statusMessage;
    t.display.AddKey("x");
    ShowFileInfo(t.s);
    const ImageStore& im = t.s.image;
    for (int n = 1; n <= 18; ++n) EXPECT_EQ(im.headerBytes[n], f[n - 1]);
    EXPECT_EQ(im.headerBytes[19], 0xAB);
    EXPECT_EQ(im.width, 20);
    EXPECT_EQ(im.height, 10);
    EXPECT_EQ(im.packedSize, static_cast<std::int32_t>(f.size()));
    EXPECT_EQ(im.unpackedSize, 200);
    EXPECT_EQ(im.pixelRows[0][0], 7);
    EXPECT_EQ(im.colourMode, 1);
    EXPECT_EQ(t.s.browser.statusMessage, status);
    EXPECT_EQ(t.s.browser.lastKey, "");
}

}  // namespace
}  // namespace zv
