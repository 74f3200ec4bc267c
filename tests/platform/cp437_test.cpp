// SPDX-License-Identifier: MIT
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(Cp437, BoxCodesAndTheArrowHaveTheirGlyphs) {
    EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB\xBA\xC8\xBC\xCC\xB9\xCB\xCA\xCE\xB5\xC6\x10"), "╔═╗║╚╝╠╣╦╩╬╡╞►");
    EXPECT_EQ(Cp437ToUtf8("Az~"), "Az~");
    // Control codes are glyphs too, never raw control bytes.
    for (int b = 1; b < 32; ++b) EXPECT_GE(Cp437ToUnicode(static_cast<std::uint8_t>(b)), 0x80u) << b;
}

TEST(Cp437, NamesFromTheFolderBecomeScreenBytesOrQuestionMarks) {
    struct Case {
        std::string utf8;
        std::string cp437;
    };
    const Case kCases[] = {
        {"PHOTO.BMP", "PHOTO.BMP"},        {"caf\xC3\xA9.bmp", "caf\x82.bmp"},  // é is in the code page
        {"\xE6\x97\xA5.bmp", "?.bmp"},                                          // a CJK character is not
        {"a\x1b[31mb.bmp", "a?[31mb.bmp"},  // an escape byte never reaches the screen
        {"bad\xFF\xC3.bmp", "bad??.bmp"},   // bytes that are not UTF-8
        {"tab\t.bmp", "tab?.bmp"},
    };
    for (const Case& c : kCases) EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
}

}  // namespace
}  // namespace zv
