// SPDX-License-Identifier: MIT
// The gray copy: palette averaged, pixels untouched, written as g_<name> beside the
// source, and the list read again with the cursor where it was.
#include "ops/gray_scale.h"

#include "ops/scale.h"
#include "ops_fixture.h"

namespace zv::test {
namespace {

class GrayScaleTest : public OpsTest {};

TEST_F(GrayScaleTest, AveragesEveryPaletteEntryAndKeepsThePixels) {
    struct Case {
        std::array<std::uint8_t, 3> entry;  // blue, green, red
        std::uint8_t gray;
    };
    const Case kCases[] = {
        {{63, 0, 0}, 21}, {{10, 20, 31}, 20}, {{1, 1, 0}, 0}, {{40, 40, 40}, 40}, {{63, 63, 63}, 63},
    };
    Picture source = MakePicture(37, 11, [](int x, int y) { return (x * 5 + y * 17) % 256; });
    for (std::size_t i = 0; i < std::size(kCases); ++i) source.palette[i] = kCases[i].entry;
    WriteBmp("PHOTO.BMP", source);
    Browse("BMP");
    PointAt(1, 1);

    GrayScaleCommand(s);

    ASSERT_TRUE(fs::exists(folder / "g_PHOTO.bmp"));
    const Picture copy = Decode("g_PHOTO.bmp");
    EXPECT_TRUE(SamePixels(copy, source));
    const std::vector<std::uint8_t> copyBytes = ReadFile(folder / "g_PHOTO.bmp");
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const std::array<std::uint8_t, 3> gray{kCases[i].gray, kCases[i].gray, kCases[i].gray};
        EXPECT_EQ(copy.palette[i], gray) << "entry " << i;
        // A gray made on the adapter's 6-bit values is written as the screen shows it.
        for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(copyBytes[54 + 4 * i + c], kCases[i].gray * 4);
    }
    for (std::size_t i = std::size(kCases); i < 256; ++i) {
        const auto& e = source.palette[i];
        const auto g = static_cast<std::uint8_t>((e[0] + e[1] + e[2]) / 3);
        EXPECT_EQ(copy.palette[i], (std::array<std::uint8_t, 3>{g, g, g})) << "entry " << i;
    }
    EXPECT_EQ(Decode("PHOTO.BMP").palette, source.palette) << "the source is untouched";
}

TEST_F(GrayScaleTest, TgaSourceGivesATgaCopy) {
    const Picture source = MakePicture(20, 10, [](int x, int y) { return x + 20 * y; });
    WriteTga("CLOUDS.TGA", source);
    Browse("TGA");
    PointAt(1, 1);

    GrayScaleCommand(s);

    ASSERT_TRUE(fs::exists(folder / "g_CLOUDS.tga"));
    const Picture copy = Decode("g_CLOUDS.tga");
    EXPECT_TRUE(SamePixels(copy, source));
    EXPECT_EQ(copy.palette[1][0], copy.palette[1][2]);
}

// The copy keeps the whole base name, so two long names never share one copy.
TEST_F(GrayScaleTest, CopyKeepsTheWholeNameAndTheListComesBackWithTheCursorOnItsFile) {
    const Picture p = MakePicture(8, 8, [](int x, int y) { return x ^ y; });
    WriteBmp("LANDSCAPE.BMP", p);
    WriteBmp("LANDSCAPES.BMP", p);
    WriteBmp("ZEBRA.BMP", p);
    Browse("BMP");
    PointAt(1, 2);  // LANDSCAPES.BMP
    ASSERT_EQ(s.browser.currentName, "LANDSCAPES.BMP");

    GrayScaleCommand(s);

    EXPECT_TRUE(fs::exists(folder / "g_LANDSCAPES.bmp"));
    EXPECT_EQ(s.browser.lastPageCount, 4);
    EXPECT_EQ(FileNameAt(s.browser, 1, 1), "g_LANDSCAPES.bmp");
    EXPECT_EQ(s.browser.page, 1);
    // The copy sorts first and moves the names on: the highlight bar follows the
    // source to slot 3 (row 4, from column 4).
    EXPECT_EQ(s.browser.slot, 3);
    EXPECT_EQ(CellAt(s.machine.text, 4, 4).bg, 7);
    EXPECT_EQ(CellAt(s.machine.text, 3, 4).bg, 1);
    EXPECT_EQ(Row(4).substr(4, 14), "LANDSCAPES.BMP");

    PointAt(1, 3);  // LANDSCAPES.BMP again
    GrayScaleCommand(s);
    EXPECT_EQ(Names(),
              (std::set<std::string>{"LANDSCAPE.BMP", "LANDSCAPES.BMP", "ZEBRA.BMP", "g_LANDSCAPES.bmp"}))
        << "the same copy is written over";
}

TEST_F(GrayScaleTest, RefusedFileWritesNothingAndDrawsNothing) {
    WriteBmp("DEEP.BMP", MakePicture(4, 4, [](int, int) { return 1; }), 24);
    WriteBmp("WIDE.BMP", MakePicture(321, 2, [](int, int) { return 1; }));
    Browse("BMP");
    for (int slot = 1; slot <= s.browser.lastPageCount; ++slot) {
        PointAt(1, slot);
        const TextScreen before = s.machine.text;
        GrayScaleCommand(s);
        EXPECT_EQ(s.machine.text.cells, before.cells) << s.browser.currentName;
    }
    EXPECT_EQ(Names(), (std::set<std::string>{"DEEP.BMP", "WIDE.BMP"}));
    EXPECT_EQ(display.polls, 0u) << "no key wait";
}

// In a snapshot list F7 and F8 say what they are for (every picture type), write nothing and wait for
// nothing.
TEST_F(GrayScaleTest, SnapshotListSaysGrayScaleAndScaleAreForThePictureTypes) {
    WriteFile(folder / "SHOT.BSV", {253, 0, 0, 0, 0, 0, 0});
    Browse("BSV");
    PointAt(1, 1);
    for (void (*command)(Session&) : {GrayScaleCommand, ScaleCommand}) {
        SetStatusMessage(s.browser, "");
        command(s);
        EXPECT_EQ(StatusText(), "Gray scale and scale are for BMP, TGA, PNG, GIF, PCX files");
    }
    EXPECT_EQ(Names(), (std::set<std::string>{"SHOT.BSV"}));
    EXPECT_EQ(display.polls, 0u) << "no key wait";
}

}  // namespace
}  // namespace zv::test
