// SPDX-License-Identifier: MIT
// PNG and GIF files as other programs write them (the imaging library for Python,
// ImageMagick, GraphicsMagick, netpbm) read with the source's exact colours, and what
// the decoders refuse, with their reasons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "image/codecs/gif_format.h"
#include "image/codecs/png_format.h"
#include "support/independent_decoder.h"
#include "support/picture_files.h"
#include "support/picture_store.h"
#include "support/test_session.h"

namespace zv {
namespace {

using test::ByteVec;
using test::Picture;

// A source of `colours` colours: entries whose bytes are not multiples of 4 (so a
// palette cut to 6 bits shows), or a gray ramp of that many levels.
struct Source {
    Picture picture;
    // Holds 256 entries whatever the colour count. Pixel values stay below that count, so the
    // later entries are never shown.
    std::vector<test::Bgr> palette;
};

// For a gray source, colours must be at least 2, because the ramp divides by colours - 1. The size
// is one the test expects back: 37 pixels fill no whole number of bytes at 1, 2 or 4 bits, and 13
// rows are no multiple of 8, so partial bytes and uneven interlace passes are covered.
Source MakeSource(int colours, bool gray) {
    Source s{test::Pattern(37, 13), {}};
    // Folds the pattern into the wanted range: with 200 colours, the value 252 at x 36, y 0
    // becomes 52.
    for (auto& v : s.picture.pixels) v = static_cast<std::uint8_t>(v % colours);
    for (int i = 0; i < 256; ++i) {
        if (gray) {
            // Spreads the levels from black to white: 2 colours give 0 and 255, 256 give each
            // index itself. Entries past the ramp are black.
            const auto level = static_cast<std::uint8_t>(i < colours ? i * 255 / (colours - 1) : 0);
            s.palette.push_back({level, level, level});
        } else {
            s.palette.push_back(test::FixtureColour(i));
        }
    }
    return s;
}

ByteVec SourceBmp(const Source& s) {
    test::BmpRecipe recipe;
    recipe.width = s.picture.width;
    recipe.height = s.picture.height;
    recipe.palette = s.palette;
    // BMP rows are padded to 4 bytes, so 37 pixels take 40, and a positive height means the bottom
    // row comes first.
    recipe.pixelData = test::StoredRows(s.picture, 4, false, 0);
    return test::BuildBmpFixture(recipe);
}

std::string Hex(int r, int g, int b) {
    // Six digits and the terminating zero fit as long as each channel is 0 to 255. Leading zeros
    // are kept, so every pixel takes six characters: 3, 255, 0 gives 03ff00.
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", r, g, b);
    return text;
}

// Each pixel's colour, red green blue, as hex.
std::string Colours(const Source& s) {
    std::string out;
    for (std::uint8_t v : s.picture.pixels) out += Hex(s.palette[v].r, s.palette[v].g, s.palette[v].b);
    return out;
}
// Looks each index up in the decoded palette, so a program that reorders or drops palette entries
// still matches the source. Comparing the raw indices would fail there.
std::string Colours(const DecodedImage& img) {
    std::string out;
    for (std::uint8_t v : img.pixels)
        out += Hex(img.palette[v].red, img.palette[v].green, img.palette[v].blue);
    return out;
}

bool HasProgram(const std::string& name) {
    // The shell exits with 0 only when it finds the name, and its output is discarded.
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(OtherProgramsFiles, ReadWithTheSourcesExactColours) {
    const std::string python = test::PythonWithPil();
    // Leaves the double quote open: each Python row adds its own statement and closes it.
    const std::string pil = python + " -c \"from PIL import Image; ";
    struct Case {
        const char* program;  // what must be installed
        std::string command;  // in the folder, from src.bmp
        const char* out;
        int colours;
        bool gray;
    };
    // Each colour count fits the depth its row asks for, such as 4 colours for bits=2, so the
    // conversion need not lose any colour.
    const Case kCases[] = {
        {"python3", pil + "Image.open('src.bmp').save('out.png')\"", "out.png", 200, false},
        {"python3", pil + "Image.open('src.bmp').save('out.png', bits=4)\"", "out.png", 16, false},
        {"python3", pil + "Image.open('src.bmp').save('out.png', bits=2)\"", "out.png", 4, false},
        {"python3", pil + "Image.open('src.bmp').save('out.png', bits=1)\"", "out.png", 2, false},
        {"python3", pil + "Image.open('src.bmp').convert('L').save('out.png')\"", "out.png", 256, true},
        {"python3", pil + "Image.open('src.bmp').convert('1', dither=0).save('out.png')\"", "out.png", 2,
         true},
        {"python3", pil + "Image.open('src.bmp').save('out.gif')\"", "out.gif", 200, false},
        {"python3", pil + "Image.open('src.bmp').save('out.gif')\"", "out.gif", 5, false},
        {"convert-im6.q16", "convert-im6.q16 src.bmp PNG8:out.png", "out.png", 200, false},
        {"convert-im6.q16", "convert-im6.q16 src.bmp -interlace PNG PNG8:out.png", "out.png", 16, false},
        {"convert-im6.q16", "convert-im6.q16 src.bmp -colorspace Gray -depth 8 PNG:out.png", "out.png", 256,
         true},
        {"convert-im6.q16", "convert-im6.q16 src.bmp -interlace GIF out.gif", "out.gif", 200, false},
        {"convert-im6.q16", "convert-im6.q16 src.bmp GIF87:out.gif", "out.gif", 16, false},
        {"gm", "gm convert src.bmp out.png", "out.png", 200, false},
        {"gm", "gm convert src.bmp -interlace Line out.gif", "out.gif", 200, false},
        {"pnmtopng", "bmptopnm src.bmp 2>/dev/null | pnmtopng > out.png 2>/dev/null", "out.png", 200, false},
        {"pnmtopng", "bmptopnm src.bmp 2>/dev/null | pnmtopng -interlace > out.png 2>/dev/null", "out.png",
         16, false},
        {"pnmtopng", "bmptopnm src.bmp 2>/dev/null | ppmtopgm | pnmtopng > out.png 2>/dev/null", "out.png",
         256, true},
        {"pamtogif", "bmptopnm src.bmp 2>/dev/null | pamtogif > out.gif 2>/dev/null", "out.gif", 200, false},
        {"pamtogif", "bmptopnm src.bmp 2>/dev/null | pamtogif -interlace > out.gif 2>/dev/null", "out.gif", 3,
         false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.command);
        if (!HasProgram(c.program) || (c.command.starts_with(python) && python.empty())) {
            // A missing program fails the test instead of skipping it, but the remaining rows
            // still run.
            ADD_FAILURE() << c.program << " is not installed (scripts/setup.sh installs it)";
            continue;
        }
        test::TempFolder folder;
        const Source source = MakeSource(c.colours, c.gray);
        test::WriteFileBytes(folder.path(), "src.bmp", SourceBmp(source));
        // The cd lets the commands use bare file names. In a pipeline the status is the last
        // program's, so an earlier stage's failure has to show in the decoded picture.
        ASSERT_EQ(std::system(("cd '" + folder.path().string() + "' && " + c.command).c_str()), 0);
        const ByteVec file = test::ReadFileBytes(folder.path(), c.out);
        const DecodeResult r = std::string(c.out).ends_with(".png") ? DecodePng(file) : DecodeGif(file);
        // Stops here on a refusal, since the lines below dereference the image.
        ASSERT_TRUE(r.accepted()) << r.reason;
        EXPECT_EQ(r.image->width, 37);
        EXPECT_EQ(r.image->height, 13);
        EXPECT_EQ(Colours(*r.image), Colours(source));
    }
}

}  // namespace
}  // namespace zv
