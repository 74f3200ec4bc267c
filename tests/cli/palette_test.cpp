// SPDX-License-Identifier: MIT
// `zorvane palette`: a picture's palette in each palette file format, on standard
// output or into a file, and a refused picture giving none.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "run_zorvane.h"
#include "support/picture_files.h"
#include "support/test_session.h"

namespace zv::test {
namespace {

// The palette is left to the recipe's default, which Entry reads back through FixtureColour. Six
// pixels are enough, as all 256 entries are written whether used or not.
ByteVec FixtureBmp() {
    BmpRecipe recipe;
    recipe.width = 3;
    recipe.height = 2;
    recipe.pixelData = StoredRows(Pattern(3, 2), 4, false, 0);
    return BuildBmpFixture(recipe);
}

// Entry i of the fixture as red, green, blue: its file bytes, or the adapter's 6-bit
// values.
std::vector<int> Entry(int i, bool sixBit) {
    // Integer division by 4 drops the two low bits, so 255 becomes 63 and 7 becomes 1.
    const Bgr c = FixtureColour(i);
    const int d = sixBit ? 4 : 1;
    return {c.r / d, c.g / d, c.b / d};
}

std::string GplLine(int i) {
    const std::vector<int> e = Entry(i, false);
    // The longest line is 22 characters and its terminator, well within the buffer: 0, 128, 255 at
    // index 7 gives "  0 128 255", a tab and "Index 7".
    char line[64];
    std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d\n", e[0], e[1], e[2], i);
    return line;
}

TEST(PaletteCommand, WritesEachFormatWithTheFilesExactColours) {
    TempFolder folder;
    WriteFileBytes(folder.path(), "PIC.bmp", FixtureBmp());
    std::string gpl = "GIMP Palette\nName: PIC\nColumns: 16\n#\n";
    std::string jasc = "JASC-PAL\r\n0100\r\n256\r\n";
    // No header in either: 256 x 3 = 768 bytes. Zero bytes among them are kept, as std::string
    // compares by length.
    std::string act, raw;
    for (int i = 0; i < 256; ++i) {
        gpl += GplLine(i);
        const std::vector<int> e = Entry(i, false);
        jasc += std::to_string(e[0]) + " " + std::to_string(e[1]) + " " + std::to_string(e[2]) + "\r\n";
        for (int v : e) act += static_cast<char>(v);
        for (int v : Entry(i, true)) raw += static_cast<char>(v);
    }
    struct Case {
        std::vector<std::string> options;
        std::string want;
    };
    const Case kCases[] = {
        {{}, gpl},
        {{"--format", "gpl"}, gpl},
        {{"--format", "jasc"}, jasc},
        {{"--format", "act"}, act},
        {{"--format", "raw"}, raw},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.options.empty() ? "default" : c.options[1]);
        std::vector<std::string> arguments{"palette"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back("PIC.bmp");
        const ProgramRun run = RunZorvane(folder.path(), arguments);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.out, c.want);
        // Goes in before the last argument, so the picture's name stays at the end. OUT.pal is
        // replaced case after case; the shorter binary forms would show any text left from a
        // longer one.
        arguments.insert(arguments.end() - 1, {"--out", "OUT.pal"});
        EXPECT_EQ(RunZorvane(folder.path(), arguments).out, "");
        EXPECT_EQ(ReadFileText(folder.path(), "OUT.pal"), c.want);
    }
}

TEST(PaletteCommand, ARefusedPictureGivesNoPaletteAndWritesNothing) {
    TempFolder folder;
    const ByteVec whole = FixtureBmp();
    // 200 bytes end inside the palette, whose 256 entries of 4 bytes need 1024, so there is no
    // full palette to give.
    WriteFileBytes(folder.path(), "CUT.bmp", ByteVec(whole.begin(), whole.begin() + 200));
    const ProgramRun run = RunZorvane(folder.path(), {"palette", "--out", "OUT.gpl", "CUT.bmp"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "zorvane: CUT.bmp: Unsupported File Format: file is cut short\n");
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"CUT.bmp"});
    // No picture, two pictures and an unknown format are usage errors. They give 2 although
    // CUT.bmp is damaged, which would give 1 had the arguments been accepted.
    for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
             {"palette"}, {"palette", "CUT.bmp", "CUT.bmp"}, {"palette", "--format", "pal", "CUT.bmp"}}) {
        EXPECT_EQ(RunZorvane(folder.path(), wrong).exitStatus, 2) << wrong.back();
    }
}

}  // namespace
}  // namespace zv::test
