// SPDX-License-Identifier: MIT
// The writers on real files: names, status, what they leave in the store, round
// trips through the readers, an independent decoder, and writes that fail.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "image/bmp_reader.h"
#include "image/bmp_writer.h"
#include "image/codecs/bmp_format.h"
#include "image/formats.h"
#include "image/tga_reader.h"
#include "image/tga_writer.h"
#include "platform/files.h"
#include "platform/service_error.h"
#include "support/independent_decoder.h"
#include "support/picture_store.h"
#include "support/test_session.h"

namespace zv {
namespace {

using test::ByteVec;
using test::Pattern;
using test::Picture;

// Strips trailing spaces from a status text. For a text of spaces alone the search returns npos,
// npos + 1 wraps to 0, and the result is empty.
std::string Trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

TEST(SaveBmp, WritesBesideTheSourceAndKeepsTheHeaderItWrote) {
    test::TestSession t;
    test::FillStore(t.s.image, Pattern(320, 200));
    // Starts from a depth that cannot be right, so the 8 expected below must come from the save
    // itself.
    t.s.image.bitsPerPixel = 0;
    t.s.browser.currentName = "PHOTO.TGA";
    SaveBmp(t.s);
    EXPECT_EQ(t.s.browser.currentName, "PHOTO.bmp");
    EXPECT_EQ(Trimmed(t.s.browser.statusMessage), "Saving PHOTO.bmp");
    EXPECT_EQ(t.s.browser.progressPercent, 99);
    const ByteVec f = t.ReadFile("PHOTO.bmp");
    // 1078 is the 54 header bytes plus 256 palette entries of 4 bytes. Rows of 320 are already a
    // multiple of 4 and need no padding.
    EXPECT_EQ(f.size(), 1078u + 64000);
    EXPECT_EQ(t.s.image.packedSize, 1078 + 64000);
    EXPECT_EQ(t.s.image.bitsPerPixel, 8);
    // The store counts header cells from 1: cell n holds file byte n - 1.
    for (int n = 1; n <= 54; ++n) EXPECT_EQ(t.s.image.headerBytes[n], f[n - 1]) << n;
    EXPECT_EQ(t.Entries(), (std::vector<std::string>{"PHOTO.bmp"}));  // no temporary file left
}

TEST(SaveTga, WritesBesideTheSourceAndTouchesOnlyHeaderCells1To18) {
    test::TestSession t;
    test::FillStore(t.s.image, Pattern(7, 3));
    // Each cell past the TGA header gets its own index, and the sizes and depth below get values
    // that do not fit this picture, so a stray write to any of them shows up in the checks after
    // the save.
    for (int n = 19; n <= 54; ++n) t.s.image.headerBytes[n] = static_cast<std::uint8_t>(n);
    t.s.image.packedSize = 11;
    t.s.image.unpackedSize = 22;
    t.s.image.bitsPerPixel = 4;
    // Just the last extension may be replaced; the earlier dot belongs to the name.
    t.s.browser.currentName = "my.photo.bmp";
    SaveTga(t.s);
    EXPECT_EQ(t.s.browser.currentName, "my.photo.tga");
    EXPECT_EQ(Trimmed(t.s.browser.statusMessage), "Saving my.photo.tga");
    const ByteVec f = t.ReadFile("my.photo.tga");
    EXPECT_EQ(f.size(), 786u + 21);
    for (int n = 1; n <= 18; ++n) EXPECT_EQ(t.s.image.headerBytes[n], f[n - 1]) << n;
    for (int n = 19; n <= 54; ++n) EXPECT_EQ(t.s.image.headerBytes[n], n);
    EXPECT_EQ(t.s.image.packedSize, 11);
    EXPECT_EQ(t.s.image.unpackedSize, 22);
    EXPECT_EQ(t.s.image.bitsPerPixel, 4);
}

TEST(Writers, ReplaceALongerFileWithoutKeepingItsTail) {
    test::TestSession t;
    t.WriteFile("A.bmp", ByteVec(100000, 0xEE));
    t.WriteFile("A.tga", ByteVec(100000, 0xEE));
    test::FillStore(t.s.image, Pattern(3, 2));
    t.s.browser.currentName = "A.bmp";
    SaveBmp(t.s);
    // BMP rows are padded to a multiple of 4, so 3 x 2 pixels take 8 bytes here, while the TGA
    // below stores them as 6.
    EXPECT_EQ(t.ReadFile("A.bmp").size(), 1078u + 8);
    t.s.browser.currentName = "A.bmp";
    SaveTga(t.s);
    EXPECT_EQ(t.ReadFile("A.tga").size(), 786u + 6);
}

// Takes one picture from BMP to TGA and back, comparing it after each load. At 125 pixels a BMP
// row carries three padding bytes and a TGA row none, so a mix-up of the two row lengths would
// skew the picture.
TEST(Writers, RoundTripBmpToTgaToBmpKeepsPixelsAndPalette) {
    test::TestSession t;
    const Picture p = Pattern(125, 61);
    test::BmpRecipe recipe;
    recipe.width = 125;
    recipe.height = 61;
    recipe.coloursUsed = 200;
    recipe.paletteEntries = 200;
    recipe.pixelData = test::StoredRows(p, 4, false);
    t.WriteFile("ROUND.BMP", test::BuildBmpFixture(recipe));

    t.s.browser.currentName = "ROUND.BMP";
    ASSERT_TRUE(LoadBmp(t.s));
    // A full copy of the store, since the later fills and loads overwrite the original.
    const ImageStore first = t.s.image;
    SaveTga(t.s);                                     // ROUND.tga
    // Without this fill, a LoadTga that changed nothing would still pass. The name is left alone
    // on purpose: SaveTga has set it to the file that LoadTga then opens.
    test::FillStore(t.s.image, Pattern(125, 61, 9));  // something else in between
    ASSERT_TRUE(LoadTga(t.s));
    EXPECT_EQ(test::StorePicture(t.s.image, 125, 61).pixels, p.pixels);
    EXPECT_EQ(t.s.image.paletteRgb, first.paletteRgb);
    t.s.browser.currentName = "ROUND.tga";
    SaveBmp(t.s);  // ROUND.bmp, beside ROUND.BMP
    t.s.browser.currentName = "ROUND.bmp";
    ASSERT_TRUE(LoadBmp(t.s));
    EXPECT_EQ(test::StorePicture(t.s.image, 125, 61).pixels, p.pixels);
    EXPECT_EQ(t.s.image.paletteRgb, first.paletteRgb);
    EXPECT_EQ(t.s.image.paletteDac, first.paletteDac);
    // The fixture's colours are not multiples of 4: both writers kept their bytes.
    EXPECT_EQ(t.s.image.paletteBytes, first.paletteBytes);
}

// The store's picture as the RGB an 8-bit decoder gives: the palette's file bytes.
std::string StoreRgbHex(const ImageStore& s) {
    std::ostringstream hex;
    hex << std::hex;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const auto i = s.pixelRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            const PaletteEntry& e = s.paletteBytes[i];
            // The components are widened to int because a stream prints a byte type as a
            // character. Hex output is not padded either, so values below 16 get a leading zero:
            // 10 becomes 0a.
            for (int v : {e.red, e.green, e.blue}) {
                hex << (v < 16 ? "0" : "") << v;
            }
        }
    }
    return hex.str();
}

// A file's pixels as ImageMagick decodes them: red, green, blue, as hex.
std::string DecodeWithImageMagick(const std::filesystem::path& file) {
    const std::string command = "convert-im6.q16 '" + file.string() + "' -depth 8 rgb:- 2>/dev/null";
    std::string hex;
    // If the pipe cannot be opened or the program prints nothing, the result is an empty string,
    // which makes the caller's comparison fail instead of skipping it.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char digits[3];
        // c is an int so that the byte 0xFF stays distinct from EOF.
        for (int c; (c = std::fgetc(pipe)) != EOF;) {
            std::snprintf(digits, sizeof digits, "%02x", c);
            hex += digits;
        }
        pclose(pipe);
    }
    return hex;
}

TEST(Writers, OutputsDecodeToTheSamePictureInAnIndependentDecoder) {
    const std::string python = test::PythonWithPil();
    if (python.empty()) GTEST_SKIP() << "no python3 with the imaging library";
    struct Case {
        int w, h;
    };
    // The widths cover BMP padding of 0, 3, 3 and 2 bytes per row, and with 320 x 200 and 1 x 1
    // both the full screen and the smallest picture.
    for (const Case c : {Case{320, 200}, Case{13, 7}, Case{1, 1}, Case{126, 3}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        test::TestSession t;
        test::FillStore(t.s.image, Pattern(c.w, c.h, 5));
        const std::string want = StoreRgbHex(t.s.image);
        // The helper's text is the format name, the mode P for a palette image, the size, and then
        // the pixels as hex on a second line.
        const std::string size = " P " + std::to_string(c.w) + " " + std::to_string(c.h) + "\n";
        t.s.browser.currentName = "OUT.X";
        SaveBmp(t.s);
        EXPECT_EQ(test::DecodeWithPil(python, t.Path("OUT.bmp")), "BMP" + size + want + "\n");
        t.s.browser.currentName = "OUT.X";
        SaveTga(t.s);
        EXPECT_EQ(test::DecodeWithPil(python, t.Path("OUT.tga")), "TGA" + size + want + "\n");
        for (const char* type : {"PNG", "GIF"}) {
            // Each save replaces the current name with that of the file it wrote, so the name is
            // set again before the next one.
            t.s.browser.currentName = "OUT.X";
            SaveAs(t.s, FormatOf(type));
            const std::string name = std::string("OUT.") + FormatOf(type).extension;
            EXPECT_EQ(test::DecodeWithPil(python, t.Path(name)), type + size + want + "\n");
            EXPECT_EQ(DecodeWithImageMagick(t.Path(name)), want) << name;
        }
    }
}

// A small file system of its own, mounted for the test when the test may mount.
class SmallFileSystem {
   public:
    explicit SmallFileSystem(const std::filesystem::path& where) : path_(where) {
        std::filesystem::create_directory(path_);
        // The directory must exist before it can serve as a mount point. A failed mount is not an
        // error here: mounted() reports it and the test skips.
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=192k") == 0;
    }
    ~SmallFileSystem() {
        // Unmounts only what this object mounted itself.
        if (mounted_) ::umount(path_.c_str());
    }
    bool mounted() const { return mounted_; }

   private:
    std::filesystem::path path_;
    bool mounted_ = false;
};

TEST(Writers, AWriteIntoAFullDiskLeavesTargetAndSourceAsTheyWere) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    test::TempFolder outer;
    // Declared after `outer` and so destroyed before it: the file system is unmounted before the
    // folder that holds it goes.
    SmallFileSystem fs(outer.path() / "disk");
    if (!fs.mounted()) GTEST_SKIP() << "cannot mount a file system here";
    const auto disk = outer.path() / "disk";

    const ByteVec source = test::BuildOldLayoutBmp(Pattern(320, 200));
    const ByteVec oldTarget(5000, 0x5A);
    test::WriteFileBytes(disk, "SRC.BMP", source);
    test::WriteFileBytes(disk, "SRC.tga", oldTarget);
    {  // fill the disk, then free a little: the new file fails part way
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        // Writes blocks until one fails. The enclosing braces then close the stream, so the file
        // size read next is final.
        while (filler.write(block.data(), block.size())) {
        }
    }
    // Frees 16384 bytes, four blocks of the filler. Either output needs over 64000, so a write can
    // begin but cannot finish.
    std::filesystem::resize_file(disk / "filler", std::filesystem::file_size(disk / "filler") - 16384);
    const auto entries = test::FolderEntries(disk);

    // Both rounds share one disk and one listing, so the second also depends on the first having
    // left nothing behind.
    for (const bool tga : {true, false}) {
        SCOPED_TRACE(tga ? "TGA" : "BMP");
        test::TestSession t;
        t.s.machine.folder = disk;
        t.s.browser.currentName = "SRC.BMP";
        ASSERT_TRUE(LoadBmp(t.s));
        try {
            if (tga)
                SaveTga(t.s);
            else
                SaveBmp(t.s);  // SRC.bmp: the source itself when names ignore case; here a new file
            FAIL() << "the write did not fail";
        } catch (const ServiceError& e) {
            EXPECT_EQ(e.message(), kDiskFull);
            AbandonAll(t.s.machine);  // as the command loop does after a failure
        }
        EXPECT_EQ(test::ReadFileBytes(disk, "SRC.BMP"), source);
        EXPECT_EQ(test::ReadFileBytes(disk, "SRC.tga"), oldTarget);
        // Compared after AbandonAll, so the listing reflects the folder once the whole failure
        // path has run.
        EXPECT_EQ(test::FolderEntries(disk), entries);  // no temporary or partial file
    }
}

}  // namespace
}  // namespace zv
