// SPDX-License-Identifier: MIT
// `zorvane convert` between every pair of types, through the real readers and
// writers: the pixels come back, and the palette entry for entry (through a snapshot,
// as the adapter's 6-bit values hold it); a damaged file of a type is refused with a
// reason and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "image/codecs/bmp_format.h"
#include "image/formats.h"
#include "run_zorvane.h"
#include "support/picture_files.h"
#include "support/test_session.h"

namespace zv::test {
namespace {

// A picture whose palette bytes are not multiples of 4, so a palette cut to 6 bits
// shows in every entry but the few that happen to be.
ByteVec SourceBmp(const Picture& p) {
    // The picture's own palette is not passed on. The recipe keeps its default colours, which have
    // to be those of FixtureColour, as FixturePalette builds the expected palette from them.
    BmpRecipe recipe;
    recipe.width = p.width;
    recipe.height = p.height;
    recipe.pixelData = StoredRows(p, 4, false, 0);
    return BuildBmpFixture(recipe);
}

// With `throughTheAdapter`, each entry goes down to its adapter value and is expanded again, so
// the result holds the loss a snapshot causes; without it, the bytes stay exact.
Palette FixturePalette(bool throughTheAdapter) {
    Palette want{};
    for (int i = 0; i < 256; ++i) {
        const Bgr c = FixtureColour(i);
        // FromBytes takes blue first, then green, then red.
        const PaletteEntry e = PaletteEntry::FromBytes(c.b, c.g, c.r);
        want[static_cast<std::size_t>(i)] = throughTheAdapter ? PaletteEntry::Expanded(e.Vga()) : e;
    }
    return want;
}

// Converts NAME in the folder to `type`; the output's name.
std::string Convert(const TempFolder& folder, const std::string& name, const std::string& extension) {
    const ProgramRun run = RunZorvane(folder.path(), {"convert", "--to", extension, name});
    // EXPECT rather than ASSERT, as gtest's fatal checks cannot be used in a function that returns
    // a value. A failed step is reported and the caller carries on.
    EXPECT_EQ(run.exitStatus, 0) << name << " to " << extension << ": " << run.err;
    // Keeps the name up to and including its last dot: "P.bmp" to "tga" gives "P." + "tga".
    return name.substr(0, name.rfind('.') + 1) + extension;
}

void ExpectSourceBack(const TempFolder& folder, const std::string& bmp, const Picture& p, bool throughBsv) {
    const DecodeResult r = DecodeBmp(ReadFileBytes(folder.path(), bmp));
    // Must stop here on a refused file, since `image` is dereferenced below. It leaves only this
    // helper, not the test that called it.
    ASSERT_TRUE(r.accepted()) << r.reason;
    EXPECT_EQ(r.image->width, p.width);
    EXPECT_EQ(r.image->height, p.height);
    EXPECT_EQ(r.image->pixels, p.pixels);
    EXPECT_EQ(r.image->palette, FixturePalette(throughBsv));
}

// Each pair takes three steps: the BMP to `from`, that to `to`, and that back to BMP, where the
// pixels can be compared. If one of the pair is BMP itself, one step writes to its own source's
// name.
TEST(ConvertTypes, EveryPairBothWaysKeepsThePixelsAndThePalette) {
    const Picture p = Pattern(37, 13);
    std::vector<const ImageFormat*> types = WritableFormats();
    for (const ImageFormat* from : types) {
        for (const ImageFormat* to : types) {
            if (from == to) continue;
            SCOPED_TRACE(std::string(from->extension) + " to " + to->extension);
            // A new folder for each pair, so no output of an earlier pair can pass for this one's.
            TempFolder folder;
            WriteFileBytes(folder.path(), "P.bmp", SourceBmp(p));
            const std::string source = Convert(folder, "P.bmp", from->extension);
            const std::string target = Convert(folder, source, to->extension);
            const std::string back = Convert(folder, target, "bmp");
            // One snapshot anywhere on the way is enough to lose the low bits, and later steps
            // cannot bring them back.
            ExpectSourceBack(folder, back, p, from->snapshot || to->snapshot);
        }
    }
}

TEST(ConvertTypes, AChainThroughEveryEightBitTypeReturnsTheFirstFile) {
    const Picture p = Pattern(320, 200, 3);
    TempFolder folder;
    WriteFileBytes(folder.path(), "CHAIN.bmp", SourceBmp(p));
    std::string name = "CHAIN.bmp";
    // Each step reads what the one before wrote. Both "bmp" steps write CHAIN.bmp again, replacing
    // the file the chain began with. No snapshot is in the list, so the palette must match byte
    // for byte.
    for (const char* extension : {"tga", "bmp", "png", "gif", "pcx", "bmp"})
        name = Convert(folder, name, extension);
    ExpectSourceBack(folder, name, p, false);
}

TEST(ConvertTypes, ADamagedFileOfEachTypeIsRefusedWithItsReasonAndWritesNothing) {
    const Picture p = Pattern(40, 30, 1);
    // Holds the whole files; the cut ones go into folders of their own, where the listing at the
    // end can be exact.
    TempFolder made;
    WriteFileBytes(made.path(), "M.bmp", SourceBmp(p));
    for (const ImageFormat* type : WritableFormats()) {
        if (type->snapshot) continue;  // its damaged pairs have tests of their own
        SCOPED_TRACE(type->extension);
        const ByteVec whole = ReadFileBytes(made.path(), Convert(made, "M.bmp", type->extension));
        TempFolder folder;
        const std::string name = std::string("CUT.") + type->extension;
        // The file ends in the middle of its pixels.
        WriteFileBytes(folder.path(), name, ByteVec(whole.begin(), whole.begin() + whole.size() * 2 / 3));
        // The target differs from the source's type, so a wrongly written output would show as a
        // second file instead of replacing the source. The std::string makes this a comparison of
        // text, not of pointers.
        const std::string target = type->extension == std::string("bmp") ? "tga" : "bmp";
        const ProgramRun run = RunZorvane(folder.path(), {"convert", "--to", target, name});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, "zorvane: " + name + ": Unsupported File Format: file is cut short\n");
        EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{name});
    }
}

TEST(ConvertTypes, APngCanBeWrittenEnlargedAndAt4To3) {
    const Picture p = Pattern(320, 200, 7);
    struct Case {
        std::vector<std::string> options;
        std::uint32_t width, height;
    };
    // The enlargement multiplies both sides, and --aspect makes the height 6/5 of that: 200 x 5 =
    // 1000, then 1200, beside a width of 320 x 5 = 1600. Alone, --aspect turns 200 into 240.
    const Case kCases[] = {
        {{"--enlarge", "5", "--aspect"}, 1600, 1200},
        {{"--enlarge", "2"}, 640, 400},
        {{"--aspect"}, 320, 240},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.width);
        TempFolder folder;
        WriteFileBytes(folder.path(), "BIG.bmp", SourceBmp(p));
        std::vector<std::string> arguments{"convert", "--to", "png"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back("BIG.bmp");
        const ProgramRun run = RunZorvane(folder.path(), arguments);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const ByteVec png = ReadFileBytes(folder.path(), "BIG.png");
        // PNG numbers are big-endian. The 8-byte signature and the 4-byte length and 4-byte type
        // of the IHDR chunk come first, so the width is at 16 and the height at 20.
        auto big32 = [&](std::size_t at) {
            return (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) |
                   (std::uint32_t{png[at + 2]} << 8) | png[at + 3];
        };
        EXPECT_EQ(big32(16), c.width);
        EXPECT_EQ(big32(20), c.height);
    }
}

TEST(ConvertTypes, InfoAndConvertNameTheTypeAFileReallyIs) {
    TempFolder folder;
    WriteFileBytes(folder.path(), "P.bmp", SourceBmp(Pattern(5, 3)));
    const std::string png = Convert(folder, "P.bmp", "png");
    // Only the name changes; the contents stay PNG. `info` then gives BMP as the type, from the
    // name, with the size and colours of the PNG inside, and adds the reason it is refused.
    std::filesystem::rename(folder.path() / png, folder.path() / "REAL.bmp");
    const ProgramRun info = RunZorvane(folder.path(), {"info", "REAL.bmp"});
    EXPECT_EQ(info.out, "REAL.bmp: BMP, 5 x 3, 8 bits, 256 colours, " +
                            std::to_string(std::filesystem::file_size(folder.path() / "REAL.bmp")) +
                            " bytes; Unsupported File Format: a PNG file named .bmp\n");
    const ProgramRun convert = RunZorvane(folder.path(), {"convert", "--to", "tga", "REAL.bmp"});
    EXPECT_EQ(convert.exitStatus, 1);
    EXPECT_EQ(convert.err, "zorvane: REAL.bmp: Unsupported File Format: a PNG file named .bmp\n");
}

}  // namespace
}  // namespace zv::test
