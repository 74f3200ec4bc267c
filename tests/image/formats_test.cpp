// SPDX-License-Identifier: MIT
#include "image/formats.h"

#include <gtest/gtest.h>

#include <string>

#include "image/bmp_reader.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/vga_modes.h"
#include "support/picture_files.h"
#include "support/picture_store.h"
#include "support/test_session.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"

namespace zv {
namespace {

using test::Pattern;
using test::Picture;

// The pieces of each row work together: what its writer writes is listed under its
// extension, passes its probe when it has one, and comes back whole through its
// reader.
TEST(ImageFormats, EachTypeListsProbesAndReadsBackWhatItWrites) {
    const Picture p = Pattern(5, 3);
    for (const ImageFormat& f : ImageFormats()) {
        SCOPED_TRACE(f.type);
        test::TestSession t;
        test::FillStore(t.s.image, p);
        t.s.image.bitsPerPixel = 8;
        t.s.image.colourMode = 1;
        t.s.browser.currentName = "PIC.SRC";
        if (f.snapshot) {
            // A snapshot is written from the graphics screen.
            SetScreenMode(t.machine, ModeForColourMode(1));
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) SetPixel(t.machine, x, y, p.at(x, y));
        }
        SaveAs(t.s, f);
        CloseAll(t.machine);

        t.s.browser.fileType = f.type;
        DrawMainScreen(t.s);
        SearchFiles(t.s, f.extension);
        const std::string name = FileNameAt(t.s.browser, 1, 1);
        EXPECT_EQ(name, std::string("PIC.") + f.extension);
        t.s.browser.currentName = name;
        ProbeHeader(t.s);
        EXPECT_EQ(t.s.browser.unsupported, f.decode != nullptr ? 0 : 1);

        t.s.image = ImageStore{};
        ASSERT_TRUE(LoadAs(t.s, f));
        if (f.snapshot) {
            SetScreenMode(t.machine, ModeForColourMode(t.s.image.colourMode));
            PutGrab(t.machine, 0, 0, t.s.image.grabBuffer);
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) EXPECT_EQ(GetPixel(t.machine, x, y), p.at(x, y));
        } else {
            EXPECT_EQ(test::StorePicture(t.s.image, p.width, p.height).pixels, p.pixels);
        }
        EXPECT_TRUE(test::HasFixturePalette(t.s.image));
    }
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// A file whose contents are another type's is refused by the listed type's reader
// as what it is, with its true size: never read as a picture of the listed type.
TEST(ImageFormats, AFileOfAnotherTypeIsRefusedAsWhatItIs) {
    const ImageStore store = test::StoreWith(test::Pattern(5, 3));
    struct Case {
        const char* content;  // the type that wrote the file
        const char* listed;   // the type its name says
        const char* reason;
    };
    const Case kCases[] = {
        {"PNG", "BMP", "a PNG file named .bmp"}, {"GIF", "TGA", "a GIF file named .tga"},
        {"BMP", "PNG", "a BMP file named .png"}, {"PNG", "GIF", "a PNG file named .gif"},
        {"GIF", "BMP", "a GIF file named .bmp"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.reason);
        const std::vector<std::uint8_t> file = BuildFile(FormatOf(c.content).written, store);
        const DecodeResult r = DecodeAs(FormatOf(c.listed), file);
        EXPECT_FALSE(r.accepted());
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(r.fields.width, 5);
        EXPECT_EQ(r.fields.height, 3);
        // Its own type reads it.
        EXPECT_TRUE(DecodeAs(FormatOf(c.content), file).accepted());
    }
}

// A TGA's first two bytes (the identification field's length and the colour map
// type) can be the PCX mark's: a file is named a PCX only when its next bytes (the
// encoding and the depth) are a PCX header's too.
TEST(ImageFormats, ATgaWhoseFirstBytesLookLikeAPcxMarkIsRefusedAsATga) {
    struct Case {
        const char* what;
        std::uint8_t imageType;
        std::uint8_t mapType;
        std::uint8_t depth;
        const char* reason;
    };
    const Case kCases[] = {
        {"true colour", 2, 0, 24, "24-bit TGA"},
        {"true colour, 32 bits", 2, 0, 32, "32-bit TGA"},
        {"run-length true colour", 10, 0, 24, "24-bit TGA"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        test::TgaRecipe recipe;
        recipe.id = "ten bytes.";  // its length, 10, is the PCX mark
        recipe.mapType = c.mapType;
        recipe.imageType = c.imageType;
        recipe.mapLength = 0;
        recipe.mapEntrySize = 0;
        recipe.depth = c.depth;
        recipe.pixelData = test::ByteVec(4 * 2 * (c.depth / 8), 7);
        const DecodeResult r = DecodeAs(FormatOf("TGA"), test::BuildTgaFixture(recipe));
        EXPECT_FALSE(r.accepted());
        EXPECT_EQ(r.reason, c.reason);
    }
}

}  // namespace
}  // namespace zv
