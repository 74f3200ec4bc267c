// SPDX-License-Identifier: MIT
#include "image/output_name.h"

#include <gtest/gtest.h>

#include "records/session.h"

namespace zv {
namespace {

TEST(MakeOutputName, KeepsTheWholeBaseUpToTheLastDot) {
    struct Case {
        const char* name;
        const char* prefix;
        const char* extension;
        const char* want;
    };
    const Case kCases[] = {
        {"PHOTO.BMP", "", ".tga", "PHOTO.tga"},
        {"PHOTO.BMP     ", "", ".tga", "PHOTO.tga"},  // a blank-filled name
        {"PHOTO.BMP", "g_", ".bmp", "g_PHOTO.bmp"},
        {"LANDSCAPE.BMP", "g_", ".bmp", "g_LANDSCAPE.bmp"},
        {"LANDSCAP.TGA", "s_", ".tga", "s_LANDSCAP.tga"},
        {"G_PHOTO.BMP", "g_", ".bmp", "g_G_PHOTO.bmp"},
        {"my.photo.bmp", "", ".tga", "my.photo.tga"},
        {"ABCDEFGHIJ.BMP", "", ".bsv", "ABCDEFGHIJ.bsv"},
        {"PHOTO.bsv", "", ".pal", "PHOTO.pal"},
        {"a.BMP     ", "", ".bmp", "a.BMP"},  // the same type: the source's own name
        {"a.Bsv", "", ".bsv", "a.Bsv"},
        {"README", "", ".bmp", "README.bmp"},
        {"holiday 2024, beach.bmp", "s_", ".bmp", "s_holiday 2024, beach.bmp"},
    };
    for (const Case& c : kCases) {
        Session s;
        s.browser.currentName = c.name;
        MakeOutputName(s, c.prefix, c.extension);
        EXPECT_EQ(s.browser.currentName, c.want) << c.name;
    }
}

TEST(MakeOutputName, GivesTheSameNameBackWhenBuiltTwice) {
    // A gray copy's name is built with its prefix, then again by the writer.
    Session s;
    s.browser.currentName = "LANDSCAPE.BMP";
    MakeOutputName(s, "g_", ".bmp");
    MakeOutputName(s, "", ".bmp");
    EXPECT_EQ(s.browser.currentName, "g_LANDSCAPE.bmp");
    // Sources that share their first eight characters get outputs of their own.
    Session a, b;
    a.browser.currentName = "HOLIDAY_1.BMP";
    b.browser.currentName = "HOLIDAY_2.BMP";
    MakeOutputName(a, "", ".tga");
    MakeOutputName(b, "", ".tga");
    EXPECT_NE(a.browser.currentName, b.browser.currentName);
}

}  // namespace
}  // namespace zv
