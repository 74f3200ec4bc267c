// SPDX-License-Identifier: MIT
// A tag belongs to the name it was put on: when the list is read again the tag goes
// where the name now stands, and a batch converts the files the user tagged.
#include <gtest/gtest.h>

#include <string>

#include "app/browser_fixture.h"
#include "platform/keys.h"
#include "support/picture_files.h"
#include "ui/file_page.h"

namespace zv {
namespace {

// H01.BMP to H10.BMP, small real pictures.
void WritePictures(test::BrowserFixture& f) {
    for (int i = 1; i <= 10; ++i) {
        const std::string name = std::string("H") + (i < 10 ? "0" : "") + std::to_string(i) + ".BMP";
        f.t.WriteFile(name, test::BmpBytes(test::Pattern(8, 4, i)));
    }
}

bool Marked(const test::BrowserFixture& f, int slot) {
    return CellAt(f.text, f.CellRow(slot), f.CellColumn(slot)).ch == 16;
}

// F7 on H01.BMP writes g_H01.bmp, which sorts first: every name moves one slot on,
// and the tag on H10.BMP with it, so the batch converts H10 and not H09.
TEST(TagsFollowNames, AGrayCopySortingFirstMovesTheTagWithItsName) {
    test::BrowserFixture f;
    WritePictures(f);
    f.Start();
    f.b.slot = 10;
    f.Turn({"T"});
    f.b.slot = 1;
    MoveHighlight(f.t.s);
    f.Turn({key::F7});
    EXPECT_EQ(FileNameAt(f.b, 1, 1), "g_H01.bmp");
    EXPECT_EQ(f.StatusLine(), test::StatusRow("Written g_H01.bmp"));
    EXPECT_EQ(FileNameAt(f.b, 1, 11), "H10.BMP");
    EXPECT_EQ(TagAt(f.b, 1, 11), 1);
    EXPECT_EQ(TagAt(f.b, 1, 10), 0);
    EXPECT_TRUE(Marked(f, 11));
    EXPECT_FALSE(Marked(f, 10));
    EXPECT_EQ(f.b.taggedCount, 1);

    f.Turn({key::F6, key::Down, key::Enter});
    EXPECT_TRUE(f.t.Exists("H10.tga"));
    EXPECT_FALSE(f.t.Exists("H09.tga"));
    EXPECT_EQ(f.StatusLine(), test::StatusRow("1 file converted to TGA"));
    EXPECT_EQ(TagAt(f.b, 1, 11), 1) << "the batch keeps the tags";
}

// The cursor stays with the file a copy was made of, wherever its name now stands, so
// F7 then F8 make both copies of one file.
TEST(TagsFollowNames, TheCursorStaysOnTheFileACopyWasMadeOf) {
    test::BrowserFixture f;
    WritePictures(f);
    f.Start();
    f.Turn({key::F7});  // on H01: g_H01.bmp sorts first
    EXPECT_EQ(FileNameAt(f.b, f.b.page, f.b.slot), "H01.BMP");
    EXPECT_EQ(f.b.slot, 2);
    EXPECT_TRUE(f.Highlighted(2));
    EXPECT_FALSE(f.Highlighted(1));

    f.Turn({key::F8, key::Enter});
    EXPECT_TRUE(f.t.Exists("s_H01.bmp"));
    EXPECT_FALSE(f.t.Exists("s_g_H01.bmp"));
    EXPECT_EQ(FileNameAt(f.b, f.b.page, f.b.slot), "H01.BMP");
    EXPECT_TRUE(f.Highlighted(f.b.slot));
}

// A tagged file removed from outside loses its tag at the next listing (here after
// D on another file), and no marker is left on the position it emptied.
TEST(TagsFollowNames, ATaggedFileRemovedOutsideLosesItsTag) {
    test::BrowserFixture f;
    WritePictures(f);
    f.Start();
    f.b.slot = 9;
    f.Turn({"T"});  // H09
    f.Turn({"T"});  // H10
    ASSERT_EQ(f.b.taggedCount, 2);
    std::filesystem::remove(f.t.Path("H10.BMP"));
    f.b.slot = 1;
    MoveHighlight(f.t.s);
    f.Turn({"D", "Y"});  // H01
    EXPECT_EQ(f.b.lastPageCount, 8);
    EXPECT_EQ(FileNameAt(f.b, 1, 8), "H09.BMP");
    EXPECT_EQ(TagAt(f.b, 1, 8), 1);
    EXPECT_EQ(f.b.taggedCount, 1);
    for (int slot = 9; slot <= 10; ++slot) {
        EXPECT_EQ(TagAt(f.b, 1, slot), 0) << slot;
        EXPECT_FALSE(Marked(f, slot)) << slot;
    }
}

}  // namespace
}  // namespace zv
