// SPDX-License-Identifier: MIT
#include "platform/window/font_hex.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_session.h"

namespace zv {
namespace {

// A font file with the glyphs of 'A' and of the frame corner 201 (U+2554), the blank
// that code page 437 uses for 0, 32 and 255, and lines the loader must pass over.
constexpr const char* kSmallFont =
    "0041:0000000018242442427E424242420000\n"
    "2554:0000000000001F101714141414141414\r\n"
    "0020:00000000000000000000000000000000\n"
    "0042:00000000000000000000000000000000000000000000000000000000000000FF\n"  // 16 wide
    "0043:00112233\n"                                                          // short
    "XYZ:00000000000000000000000000000000\n"
    "\n"
    "0044:0000000000000000000000000000000G\n";  // not hex

TEST(HexFont, EachCodePageByteGetsTheGlyphOfItsCharacter) {
    const Font8x16 font = ParseHexFont(kSmallFont);
    EXPECT_TRUE(font.present['A']);
    // Each pair of hex digits is one row, counted from the top, so 32 digits make the 16 rows: the
    // pair at index 4 is 18, the one at 9 is 7E.
    EXPECT_EQ(font.glyphs['A'][4], 0x18);
    EXPECT_EQ(font.glyphs['A'][9], 0x7E);
    EXPECT_TRUE(font.present[201]);
    EXPECT_EQ(font.glyphs[201][6], 0x1F);
    EXPECT_EQ(font.glyphs[201][15], 0x14) << "the line's CR is no part of it";
    for (int blank : {0, 32, 255}) EXPECT_TRUE(font.present[static_cast<std::size_t>(blank)]) << blank;
    // A bad line is dropped as a whole: the digits for D are right up to the final G, yet its
    // glyph does not count as present.
    for (char skipped : {'B', 'C', 'D'})
        EXPECT_FALSE(font.present[static_cast<unsigned char>(skipped)]) << skipped;
}

TEST(HexFont, AFontWithoutTheScreensGlyphsIsRefusedAndSaysWhich) {
    test::TempFolder folder;
    const auto path = folder.path() / "small.hex";
    // The unnamed stream is closed at the end of this statement, so its text is flushed before the
    // loader opens the file.
    std::ofstream(path) << kSmallFont;
    std::string error;
    EXPECT_FALSE(LoadHexFont(path, &error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    // The blanks and the comma keep 16 from matching inside a longer number.
    EXPECT_NE(error.find(" 16, "), std::string::npos) << "the arrow: " << error;
    EXPECT_NE(error.find("205"), std::string::npos) << "the double line: " << error;
    EXPECT_EQ(error.find("201"), std::string::npos) << "that one is there: " << error;

    error.clear();
    EXPECT_FALSE(LoadHexFont(folder.path() / "none.hex", &error));
    EXPECT_NE(error.find("none.hex"), std::string::npos) << error;
    EXPECT_NE(error.find("unifont"), std::string::npos) << "it names the package: " << error;
}

// The font the program reads; the setup installs it.
TEST(HexFont, DebiansUnifontHasEveryCodePageGlyph) {
    std::string error;
    const auto font = LoadHexFont(kUnifontPath, &error);
    // ASSERT leaves the test on an empty result, which the lines below would dereference.
    ASSERT_TRUE(font) << error;
    for (int b = 0; b < 256; ++b) EXPECT_TRUE(font->present[static_cast<std::size_t>(b)]) << b;
    // All eight pixels are set, so the strokes of neighbouring cells meet without a gap.
    EXPECT_EQ(font->glyphs[205][6], 0xFF) << "the double line's upper stroke";
}

}  // namespace
}  // namespace zv
