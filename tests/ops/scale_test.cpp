// SPDX-License-Identifier: MIT
// The reduced copy: the top-left pixel of every step x step block, written as s_<name>.
#include "ops/scale.h"

#include "ops_fixture.h"

namespace zv::test {
namespace {

// The fixture runs the whole command: ScaleOnly writes a source picture, points at it in the
// browser list, runs ScaleCommand with scripted keys and decodes the copy from the folder. The
// tests compare that copy with the source kept in memory, so reading, reducing and writing are
// checked together.
class ScaleTest : public OpsTest {
   protected:
    // F8 on the only file of the list, the prompt moved by `keys` before its Enter.
    Picture ScaleOnly(const std::string& name, const Picture& source, const std::vector<std::string>& keys) {
        // The match is case-sensitive, so a name ending in ".bmp" would be written and browsed as
        // a TGA.
        const bool bmp = name.ends_with(".BMP");
        if (bmp)
            WriteBmp(name, source);
        else
            WriteTga(name, source);
        Browse(bmp ? "BMP" : "TGA");
        PointAt(1, 1);
        Keys(keys);
        Keys(std::vector<std::string>{key::Enter});
        // A key is planted here so that the check for an empty lastKey proves the command cleared
        // it.
        s.browser.lastKey = key::F8;
        ScaleCommand(s);
        EXPECT_EQ(s.browser.lastKey, "");
        // Cutting four characters assumes a dot and three letters: "PHOTO.BMP" becomes
        // "s_PHOTO.bmp", with the extension in lower case.
        const std::string copy = "s_" + name.substr(0, name.size() - 4) + (bmp ? ".bmp" : ".tga");
        EXPECT_EQ(StatusOf(s.machine.text), "Written " + copy);
        return Decode(copy);
    }
};

// Pixel (x, y) of a picture wide enough to tell every kept position apart.
int Pattern(int x, int y) { return (x * 3 + y * 7) % 256; }

// A failed ASSERT leaves just this function; the calling test goes on with its own checks.
void ExpectReduced(const Picture& copy, const Picture& source, int step) {
    // Rounding up gives a partial block at the edge its own pixel: 200 rows at step 16 make 215 /
    // 16 = 13 rows, where plain division would give 12.
    ASSERT_EQ(copy.width, (source.width + step - 1) / step);
    ASSERT_EQ(copy.height, (source.height + step - 1) / step);
    for (int j = 0; j < copy.height; ++j)
        for (int k = 0; k < copy.width; ++k)
            ASSERT_EQ(copy.at(k, j), source.at(k * step, j * step)) << "copy pixel " << k << "," << j;
    EXPECT_EQ(copy.palette, source.palette);
}

TEST_F(ScaleTest, QuarterOfAFullImage) {
    const Picture source = MakePicture(320, 200, Pattern);
    const Picture copy = ScaleOnly("PHOTO.BMP", source, {});  // the prompt starts at 25 %
    ExpectReduced(copy, source, 4);
    EXPECT_EQ(copy.width, 80);
    EXPECT_EQ(copy.height, 50);
    EXPECT_EQ(copy.at(0, 1), source.at(0, 4));  // row 1, byte 1 from row 4, byte 1
    EXPECT_EQ(copy.at(1, 0), source.at(4, 0));  // row 0, byte 2 from row 0, byte 5
}

TEST_F(ScaleTest, SmallestStepTakesItsLastRowFromAShortBlock) {
    const Picture source = MakePicture(320, 200, Pattern);
    // Two Downs already reach step 16, as NarrowAndOddSizes shows, so the third proves that the
    // prompt stays at its last choice.
    const Picture copy = ScaleOnly("PHOTO.TGA", source, {key::Down, key::Down, key::Down});
    ExpectReduced(copy, source, 16);
    EXPECT_EQ(copy.height, 13);
    // Copy row 12 comes from source row 12 * 16 = 192, whose block has just the 8 rows 192 to 199.
    EXPECT_EQ(copy.at(5, 12), source.at(80, 192));
}

TEST_F(ScaleTest, FullSizeCopyIsIdentical) {
    const Picture source = MakePicture(320, 200, Pattern);
    const Picture copy = ScaleOnly("PHOTO.BMP", source, {key::Up, key::Up, key::Up});
    EXPECT_TRUE(SamePixels(copy, source));
    EXPECT_EQ(copy.palette, source.palette);
}

TEST_F(ScaleTest, NarrowAndOddSizes) {
    struct Case {
        int width, height;
        std::vector<std::string> keys;
        int step;
    };
    // A width of 1 must stay 1 at each step, while 37 rows become 19, 10 and 3. At step 8, 101 x 3
    // becomes 13 x 1.
    const Case kCases[] = {
        {1, 37, {key::Up}, 2},    {1, 37, {}, 4}, {1, 37, {key::Down, key::Down}, 16},
        {3, 3, {key::Up}, 2},  // rows 0 and 2, bytes 1 and 3
        {101, 3, {key::Down}, 8},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " step " +
                     std::to_string(c.step));
        // Each case reuses P.BMP, and ScaleOnly relies on its file being the only one listed.
        Fresh();
        const Picture source = MakePicture(c.width, c.height, Pattern);
        ExpectReduced(ScaleOnly("P.BMP", source, c.keys), source, c.step);
    }
}

TEST_F(ScaleTest, StatusShowsTheShareOfRowsDone) {
    struct Case {
        int row, height;
        const char* text;
    };
    // The share is row * 100 / height, and a fraction is kept: 1 of 8 rows shows 12.5.
    const Case kCases[] = {
        {0, 200, "Scaling  0%"},
        {2, 200, "Scaling  1%"},
        {198, 200, "Scaling  99%"},
        {1, 8, "Scaling  12.5%"},
    };
    for (const Case& c : kCases) EXPECT_EQ(ScalingText(c.row, c.height), c.text);
}

TEST_F(ScaleTest, RefusedFileGetsNoPromptAndNoCopy) {
    // The picture is one pixel wider than the 320 of the full-size tests, and this width is
    // refused.
    WriteBmp("WIDE.BMP", MakePicture(321, 2, [](int, int) { return 1; }));
    Browse("BMP");
    PointAt(1, 1);
    const TextScreen before = s.machine.text;
    ScaleCommand(s);
    EXPECT_EQ(s.machine.text.cells, before.cells);
    // No poll at all means the command returned without waiting for a key.
    EXPECT_EQ(display.polls, 0u);
    EXPECT_EQ(Names(), std::set<std::string>{"WIDE.BMP"});
}

}  // namespace
}  // namespace zv::test
