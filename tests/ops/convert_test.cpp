// SPDX-License-Identifier: MIT
// F6: the "Save File Type" dialog, single conversions between the three types, and the
// batch over every tagged position.
#include "ops/convert.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <map>

#include "image/codecs/bmp_format.h"
#include "image/codecs/tga_format.h"
#include "ops_fixture.h"
#include "platform/graphics.h"
#include "support/small_disk.h"

namespace zv::test {
namespace {

class ConvertTest : public OpsTest {
   protected:
    // F6 as the loop runs it, with the dialog answered by `keys`.
    void PressF6(const std::vector<std::string>& keys) {
        Keys(keys);
        s.browser.lastKey = key::F6;
        ConvertCommand(s);
    }
    void ExpectBrowserBackOn(int page, int slot) {
        EXPECT_EQ(s.machine.vga.mode, 0);
        EXPECT_EQ(s.browser.page, page);
        EXPECT_EQ(s.browser.slot, slot);
        EXPECT_EQ(s.browser.lastKey, "");
        const int column = 15 * ((slot + 15) / 16) - 11;
        const int row = (slot - 1) % 16 + 2;
        EXPECT_EQ(CellAt(s.machine.text, row, column).bg, 7) << "highlight on slot " << slot;
    }
    // The grab a ".bsv" holds, as (bit width, rows, data after the two words).
    static std::vector<std::uint8_t> BsvData(const std::vector<std::uint8_t>& file) {
        EXPECT_GE(file.size(), 11u);
        EXPECT_EQ(file[0], 253);
        const std::size_t length = file[5] + 256u * file[6];
        EXPECT_EQ(file.size(), 7 + length);
        return {file.begin() + 7, file.end()};
    }
    static int Word(const std::vector<std::uint8_t>& data, std::size_t at) {
        return data[at] + 256 * data[at + 1];
    }

    const std::vector<std::string> toBmp{key::Enter};
    const std::vector<std::string> toTga{key::Down, key::Enter};
    const std::vector<std::string> toBsv{key::Down, key::Down, key::Enter};
};

TEST_F(ConvertTest, DialogOpensOnBitmapAndMovesWithinItsRows) {
    struct Case {
        std::vector<std::string> keys;
        const char* saveType;
    };
    const Case kCases[] = {
        {{key::Enter}, "BMP"},
        {{key::Up, key::Enter}, "BMP"},
        {{key::Down, key::Enter}, "TGA"},
        {{key::Down, key::Down, key::Enter}, "BSV"},
        {{key::Down, key::Down, key::Down, key::Enter}, "PNG"},
        {{key::Down, key::Down, key::Down, key::Down, key::Enter}, "GIF"},
        {{key::Down, key::Down, key::Down, key::Down, key::Down, key::Down, key::Enter}, "PCX"},
        {{key::Down, key::Down, key::Up, key::Enter}, "TGA"},
        {{key::Down, "x", key::Right, key::Enter}, "TGA"},
        // Esc chooses nothing: the type stays as it was.
        {{key::Down, key::Esc}, "BSV"},
    };
    for (const Case& c : kCases) {
        s.browser.saveType = "BSV";
        Keys(c.keys);
        EXPECT_EQ(ChooseSaveType(s), c.keys.back() == key::Enter);
        EXPECT_EQ(s.browser.saveType, c.saveType);
        EXPECT_EQ(display.polls, 0u + c.keys.size()) << c.saveType;
        display.polls = 0;
    }
}

TEST_F(ConvertTest, IdleDialogLetsItsPollsWait) {
    display.AddKey(key::Down, 20);
    display.AddKey(key::Enter, 40);
    ChooseSaveType(s);
    EXPECT_EQ(s.browser.saveType, "TGA");
    EXPECT_GE(display.waitingPolls, 35u);
}

TEST_F(ConvertTest, DialogFrameAndHighlight) {
    Browse("BMP");
    Keys({key::Down, key::Enter});
    ChooseSaveType(s);
    const TextScreen& t = s.machine.text;
    EXPECT_EQ(Row(7).substr(19, 42), "\xC9" + std::string(40, '\xCD') + "\xBB");
    EXPECT_EQ(Row(8).substr(19, 42), "\xBA  Save File Type" + std::string(24, ' ') + "\xBA");
    // The three first rows in their places; the box grows downward for the rest.
    EXPECT_EQ(Row(16).substr(19, 42), "\xBA" + std::string(40, ' ') + "\xBA");
    EXPECT_EQ(Row(17).substr(19, 42), "\xC8" + std::string(40, '\xCD') + "\xBC");
    EXPECT_EQ(Row(10).substr(29, 12), "BMP - Bitmap");
    EXPECT_EQ(Row(11).substr(29, 11), "TGA - Targa");
    EXPECT_EQ(Row(12).substr(29, 11), "BSV - BSave");
    EXPECT_EQ(Row(13).substr(29, 22), "PNG - Network Graphics");
    EXPECT_EQ(Row(14).substr(29, 26), "GIF - Graphics Interchange");
    EXPECT_EQ(Row(15).substr(29, 16), "PCX - Paintbrush");
    EXPECT_EQ(CellAt(t, 7, 20).fg, 14);
    EXPECT_EQ(CellAt(t, 7, 20).bg, 11);
    // The last poll drew the highlight on TGA, the row Enter chose.
    EXPECT_EQ(CellAt(t, 11, 30).fg, 0);
    EXPECT_EQ(CellAt(t, 11, 30).bg, 7);
    EXPECT_EQ(CellAt(t, 10, 30).bg, 11);
    EXPECT_EQ(CellAt(t, 12, 30).bg, 11);
}

TEST_F(ConvertTest, BmpToTgaAndBack) {
    const Picture source = MakePicture(123, 45, [](int x, int y) { return (x * y + x) % 256; });
    WriteBmp("PIC.BMP", source);
    WriteBmp("OTHER.BMP", source);
    Browse("BMP");
    PointAt(1, 2);
    ASSERT_EQ(s.browser.currentName, "PIC.BMP");

    PressF6(toTga);

    ExpectBrowserBackOn(1, 2);
    EXPECT_EQ(StatusText(), "Written PIC.tga");
    EXPECT_EQ(FileNameAt(s.browser, 1, 2), "PIC.BMP") << "the cursor stays on the file";
    ASSERT_EQ(Names(), (std::set<std::string>{"OTHER.BMP", "PIC.BMP", "PIC.tga"}));
    Picture tga = Decode("PIC.tga");
    EXPECT_TRUE(SamePixels(tga, source));
    EXPECT_EQ(tga.palette, source.palette);

    fs::remove(folder / "PIC.BMP");
    Browse("TGA");
    PointAt(1, 1);
    PressF6(toBmp);
    Picture bmp = Decode("PIC.bmp");
    EXPECT_TRUE(SamePixels(bmp, source));
    EXPECT_EQ(bmp.palette, source.palette);
}

// F6 to the types below the first three, and their lists converted back: the file's
// bytes of palette come through exactly.
TEST_F(ConvertTest, BmpToPngAndGifAndTheirListsBack) {
    const Picture source = MakePicture(123, 45, [](int x, int y) { return (x * y + x) % 256; });
    test::BmpRecipe recipe;
    recipe.width = source.width;
    recipe.height = source.height;
    recipe.pixelData = test::StoredRows(source, 4, false, 0);
    const std::vector<std::uint8_t> bmp =
        test::BuildBmpFixture(recipe);  // FixtureColour: bytes no multiple of 4
    WriteFile(folder / "PIC.BMP", bmp);
    struct Case {
        const char* type;
        const char* output;
        int downs;
    };
    for (const Case& c : {Case{"PNG", "PIC.png", 3}, Case{"GIF", "PIC.gif", 4}}) {
        SCOPED_TRACE(c.type);
        Browse("BMP");
        PointAt(1, 1);
        std::vector<std::string> keys(static_cast<std::size_t>(c.downs), key::Down);
        keys.push_back(key::Enter);
        PressF6(keys);
        const DecodeResult written = FormatOf(c.type).decode(ReadFile(folder / c.output));
        ASSERT_TRUE(written.accepted()) << written.reason;
        EXPECT_EQ(written.image->pixels, source.pixels);
        const DecodeResult original = DecodeBmp(bmp);
        EXPECT_EQ(written.image->palette, original.image->palette);

        Browse(c.type);
        PointAt(1, 1);
        ASSERT_EQ(s.browser.currentName, c.output);
        fs::remove(folder / "PIC.tga");
        PressF6(toTga);
        const DecodeResult back = DecodeTga(ReadFile(folder / "PIC.tga"));
        ASSERT_TRUE(back.accepted()) << back.reason;
        EXPECT_EQ(back.image->pixels, source.pixels);
        EXPECT_EQ(back.image->palette, original.image->palette);
    }
}

TEST_F(ConvertTest, SameTypeRewritesTheSourceInPlace) {
    const Picture source = MakePicture(33, 7, [](int x, int y) { return x + y; });
    WriteBmp("PIC.BMP", source);
    Browse("BMP");
    PointAt(1, 1);
    PressF6(toBmp);
    EXPECT_EQ(Names(), std::set<std::string>{"PIC.BMP"})
        << "the source itself is replaced, nothing is left beside it";
    EXPECT_TRUE(SamePixels(Decode("PIC.BMP"), source));
}

// Where names differ only in letter case, every file keeps its own: a same-type
// conversion writes over the source itself, and outputs never take a twin's name.
TEST_F(ConvertTest, TwinNamesEachKeepTheirOwnFile) {
    const char* kTwins[] = {"a.BMP", "A.bmp", "a.bmp"};
    for (int i = 0; i < 3; ++i)
        WriteBmp(kTwins[i], MakePicture(5 + i, 3, [i](int x, int) { return x + 10 * i; }));
    const auto twinBytes = ReadFile(folder / "a.bmp");
    const auto otherBytes = ReadFile(folder / "A.bmp");
    Browse("BMP");
    int slotOf[3] = {};
    for (int slot = 1; slot <= 3; ++slot)
        for (int i = 0; i < 3; ++i)
            if (FileNameAt(s.browser, 1, slot) == kTwins[i]) slotOf[i] = slot;
    ASSERT_TRUE(slotOf[0] && slotOf[1] && slotOf[2]);

    PointAt(1, slotOf[0]);
    PressF6(toBmp);
    EXPECT_EQ(Names(), (std::set<std::string>{"A.bmp", "a.BMP", "a.bmp"}));
    EXPECT_EQ(ReadFile(folder / "a.bmp"), twinBytes);
    EXPECT_EQ(ReadFile(folder / "A.bmp"), otherBytes);
    EXPECT_EQ(Decode("a.BMP").width, 5);

    for (int slot = 1; slot <= 3; ++slot) TagAt(s.browser, 1, slot) = 1;
    s.browser.taggedCount = 3;
    PressF6(toTga);
    EXPECT_EQ(Names(), (std::set<std::string>{"A.bmp", "A.tga", "a.BMP", "a.bmp", "a.tga"}));
    EXPECT_TRUE(SamePixels(Decode("A.tga"), Decode("A.bmp")));
}

// A source its reader refuses is not written: a same-type target would otherwise
// replace it with the image loaded before.
TEST_F(ConvertTest, RefusedSourceIsLeftAloneAndSaysWhy) {
    const Picture good = MakePicture(10, 10, [](int x, int) { return x; });
    WriteBmp("A.BMP", good);
    WriteBmp("DEEP.BMP", good, 24);
    const auto before = ReadFile(folder / "DEEP.BMP");
    Browse("BMP");
    PointAt(1, 1);
    PressF6(toTga);  // A.BMP fills the store
    std::string statusAtWait;
    display.onKey = [&](const Machine& m, const std::string& k) {
        if (k == "x") statusAtWait = StatusOf(m.text);
    };
    PointAt(1, 2);
    PressF6({key::Enter, "x"});
    EXPECT_EQ(statusAtWait, "Unsupported File Format: 24-bit BMP");
    EXPECT_EQ(ReadFile(folder / "DEEP.BMP"), before);
    EXPECT_EQ(Names(), (std::set<std::string>{"A.BMP", "A.tga", "DEEP.BMP"}));
    ExpectBrowserBackOn(1, 2);
    EXPECT_EQ(StatusText(), "Unsupported File Format: 24-bit BMP");
}

// A snapshot whose file lacks rows is not converted: the black it is viewed with would
// be written as if it were the picture.
TEST_F(ConvertTest, ASnapshotCutShortIsRefusedAndNothingIsWritten) {
    ByteVec grab;
    test::Put16(grab, 8 * 10);
    test::Put16(grab, 10);
    grab.resize(4 + 30, 7);  // 30 of its 100 pixels
    test::WriteFile(folder / "CUT.bsv", test::MakeBsv(grab));
    const std::string pal = test::MakePal(1);
    test::WriteFile(folder / "CUT.pal", ByteVec(pal.begin(), pal.end()));
    Browse("BSV");
    PointAt(1, 1);
    std::string statusAtWait;
    display.onKey = [&](const Machine& m, const std::string& k) {
        if (k == "x") statusAtWait = StatusOf(m.text);
    };
    PressF6({key::Enter, "x"});
    EXPECT_EQ(statusAtWait, "Unsupported File Format: snapshot is cut short");
    EXPECT_EQ(Names(), (std::set<std::string>{"CUT.bsv", "CUT.pal"}));
}

TEST_F(ConvertTest, EscTypedWhileASnapshotIsDrawnForSavingStillSavesTheWholePicture) {
    const Picture picture = MakePicture(60, 40, [](int x, int y) { return (x * y) % 230 + 20; });
    WriteBmp("PIC.BMP", picture);
    Browse("BMP");
    PointAt(1, 1);
    PressF6({key::Down, key::Down, key::Enter, key::Esc});
    const auto data = BsvData(ReadFile(folder / "PIC.bsv"));
    ASSERT_EQ(data.size(), 4u + 60 * 40);
    EXPECT_TRUE(std::equal(picture.pixels.begin(), picture.pixels.end(), data.begin() + 4));
}

TEST_F(ConvertTest, SnapshotTargetGrabsTheDrawnScreenInEitherMode) {
    // 256 colours: mode 13, one byte per pixel.
    const Picture wide = MakePicture(100, 50, [](int x, int y) { return (x + 3 * y) % 200 + 20; });
    WriteBmp("WIDE.BMP", wide);
    Browse("BMP");
    PointAt(1, 1);
    PressF6(toBsv);
    ExpectBrowserBackOn(1, 1);
    const auto data13 = BsvData(ReadFile(folder / "WIDE.bsv"));
    ASSERT_EQ(data13.size(), 4u + 100 * 50);
    EXPECT_EQ(Word(data13, 0), 8 * 100);
    EXPECT_EQ(Word(data13, 2), 50);
    EXPECT_TRUE(std::equal(wide.pixels.begin(), wide.pixels.end(), data13.begin() + 4));

    // 16 colours (a TGA using entries 0-15): mode 12, four bit planes per row.
    const Picture low = MakePicture(21, 5, [](int x, int y) { return (x + y) % 16; });
    WriteTga("LOW.TGA", low);
    Browse("TGA");
    PointAt(1, 1);
    PressF6(toBsv);
    const auto data12 = BsvData(ReadFile(folder / "LOW.bsv"));
    const std::size_t strip = 3;  // ceil(21 / 8)
    ASSERT_EQ(data12.size(), 4 + 5 * 4 * strip);
    EXPECT_EQ(Word(data12, 0), 21);
    EXPECT_EQ(Word(data12, 2), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 21; ++x) {
            int colour = 0;
            for (std::size_t plane = 0; plane < 4; ++plane) {
                const std::uint8_t byte = data12[4 + (static_cast<std::size_t>(y) * 4 + plane) * strip +
                                                 static_cast<std::size_t>(x / 8)];
                colour |= ((byte >> (7 - x % 8)) & 1) << plane;
            }
            ASSERT_EQ(colour, low.at(x, y)) << x << "," << y;
        }

    const auto pal = ReadFile(folder / "LOW.pal");
    const std::string text(pal.begin(), pal.end());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 257) << "257 lines, each ended by CR LF";
    EXPECT_EQ(text.substr(0, 3), "0\r\n");
    EXPECT_EQ(ReadFile(folder / "WIDE.pal")[0], '1');
}

TEST_F(ConvertTest, SnapshotSourcePassesThroughTheCrop) {
    const Picture source = MakePicture(100, 50, [](int x, int y) { return (x * 7 + y) % 200 + 20; });
    WriteBmp("ORIG.BMP", source);
    Browse("BMP");
    PointAt(1, 1);
    PressF6(toBsv);
    fs::remove(folder / "ORIG.BMP");

    // The whole 320 x 200 area, Enter at once in the crop editor.
    Browse("BSV");
    PointAt(1, 1);
    ASSERT_EQ(s.browser.currentName, "ORIG.bsv");
    PressF6({key::Enter, key::Enter});
    ExpectBrowserBackOn(1, 1);
    const Picture whole = Decode("ORIG.bmp");
    ASSERT_EQ(whole.width, 320);
    ASSERT_EQ(whole.height, 200);
    EXPECT_EQ(whole.palette, source.palette);
    // The editor's frame is no part of the picture: its edges are the snapshot's own.
    for (int x = 0; x < 100; ++x) ASSERT_EQ(whole.at(x, 0), source.at(x, 0)) << "row 0, " << x;
    for (int y = 0; y < 50; ++y) ASSERT_EQ(whole.at(0, y), source.at(0, y)) << "column 0, " << y;
    EXPECT_EQ(whole.at(5, 5), source.at(5, 5));
    EXPECT_EQ(whole.at(319, 120), 0) << "the screen beyond the snapshot";
    EXPECT_EQ(whole.at(150, 199), 0) << "the screen beyond the snapshot";

    // Cropped to (1, 1)-(99, 49) with the keys and saved as TGA.
    std::vector<std::string> keys{key::Down, key::Enter, "1", key::Right, key::Down, "2"};
    keys.insert(keys.end(), 9, "+");  // step 10
    keys.insert(keys.end(), 22, key::Left);
    keys.insert(keys.end(), 15, key::Up);
    keys.push_back(key::Enter);
    PressF6(keys);
    const Picture part = Decode("ORIG.tga");
    ASSERT_EQ(part.width, 99);
    ASSERT_EQ(part.height, 49);
    for (int y = 0; y < 49; ++y)
        for (int x = 0; x < 99; ++x) ASSERT_EQ(part.at(x, y), source.at(x + 1, y + 1)) << x << "," << y;
}

// Esc in the crop editor leaves it without writing, whatever was chosen to write.
TEST_F(ConvertTest, EscInTheCropEditorWritesNothing) {
    const Picture source = MakePicture(60, 40, [](int x, int y) { return (x + 3 * y) % 200 + 20; });
    WriteBmp("ORIG.BMP", source);
    Browse("BMP");
    PointAt(1, 1);
    PressF6(toBsv);
    const std::set<std::string> before = Names();
    const auto bsv = ReadFile(folder / "ORIG.bsv");
    Browse("BSV");
    PointAt(1, 1);
    for (const std::vector<std::string>& choice :
         {std::vector<std::string>{key::Enter}, std::vector<std::string>{key::Down, key::Down, key::Enter}}) {
        std::vector<std::string> keys = choice;
        keys.insert(keys.end(), {"1", key::Right, key::Esc});
        PressF6(keys);
        ExpectBrowserBackOn(1, 1);
        EXPECT_EQ(StatusText(), "Crop cancelled: nothing written");
        EXPECT_EQ(Names(), before);
        EXPECT_EQ(ReadFile(folder / "ORIG.bsv"), bsv);
        EXPECT_EQ(s.browser.lastKey, "") << "the Esc does not reach the quit prompt";
    }
}

// Snapshot to snapshot: the crop is drawn again in the snapshot's own mode and saved
// over the source pair.
TEST_F(ConvertTest, SnapshotToSnapshotReplacesThePair) {
    const Picture source = MakePicture(100, 50, [](int x, int y) { return (x * 7 + y) % 200 + 20; });
    WriteBmp("ORIG.BMP", source);
    Browse("BMP");
    PointAt(1, 1);
    PressF6(toBsv);
    fs::remove(folder / "ORIG.BMP");

    Browse("BSV");
    PointAt(1, 1);
    std::vector<std::string> keys = toBsv;
    keys.insert(keys.end(), {"2", "+", "+", "+", "+", "+", "+", "+", "+", "+"});
    keys.insert(keys.end(), 22, key::Left);  // right 99
    keys.insert(keys.end(), 15, key::Up);    // bottom 49
    keys.push_back(key::Enter);
    PressF6(keys);
    ExpectBrowserBackOn(1, 1);
    EXPECT_EQ(Names(), (std::set<std::string>{"ORIG.bsv", "ORIG.pal"}));
    const auto data = BsvData(ReadFile(folder / "ORIG.bsv"));
    ASSERT_EQ(data.size(), 4u + 100 * 50);
    EXPECT_EQ(Word(data, 0), 800);
    EXPECT_EQ(Word(data, 2), 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(data[4 + static_cast<std::size_t>(y * 100 + x)], source.at(x, y)) << x << "," << y;
}

class BatchTest : public ConvertTest {
   protected:
    // `count` small BMP files F000.BMP, F001.BMP, ..., each its own picture.
    void MakeFiles(int count) {
        for (int i = 0; i < count; ++i)
            WriteBmp(Name(i), MakePicture(6, 4, [i](int x, int y) { return (i + x + 6 * y) % 256; }));
        Browse("BMP");
    }
    static std::string Name(int i) {
        std::string digits = std::to_string(i);
        return "F" + std::string(3 - digits.size(), '0') + digits + ".BMP";
    }
    void Tag(int page, int slot) {
        TagAt(s.browser, page, slot) = 1;
        ++s.browser.taggedCount;
    }
    std::set<std::string> Outputs(const std::string& extension) const {
        std::set<std::string> out;
        for (const auto& n : Names())
            if (n.ends_with(extension)) out.insert(n);
        return out;
    }
};

TEST_F(BatchTest, ConvertsEveryTaggedFileInOrderAndLeavesTheTags) {
    MakeFiles(170);  // pages of 80, 80 and 10 names
    Tag(1, 3);
    Tag(2, 80);
    Tag(3, 1);
    const auto tags = s.browser.tags;
    PointAt(2, 5);

    PressF6(toTga);

    EXPECT_EQ(Outputs(".tga"), (std::set<std::string>{"F002.tga", "F159.tga", "F160.tga"}));
    EXPECT_TRUE(SamePixels(Decode("F159.tga"), Decode("F159.BMP")));
    EXPECT_EQ(s.browser.tags, tags);
    EXPECT_EQ(s.browser.taggedCount, 3);
    ExpectBrowserBackOn(1, 1);
    EXPECT_EQ(StatusText(), "3 files converted to TGA");
    EXPECT_EQ(Row(2).substr(4, 8), "F000.BMP");
    EXPECT_EQ(display.polls, 2u) << "only the dialog reads keys";
}

// The only tagged file removed from outside after the list was read: the batch finds
// it gone when it reads the list again, converts nothing and says so.
TEST_F(BatchTest, ABatchWhoseTaggedFilesAllWentSaysThereIsNothingToConvert) {
    MakeFiles(3);
    Tag(1, 3);
    fs::remove(folder / "F002.BMP");
    PressF6(toTga);
    EXPECT_EQ(Outputs(".tga"), std::set<std::string>{});
    EXPECT_EQ(StatusText(), "No file to convert");
    EXPECT_EQ(s.browser.taggedCount, 0);
}

// Tags on the last page of a full list are reached: the walk runs to page 10.
TEST_F(BatchTest, TagsOnTheTenthPageAreConverted) {
    MakeFiles(800);
    Tag(10, 1);
    Tag(10, 80);
    PressF6(toTga);
    EXPECT_EQ(Outputs(".tga"), (std::set<std::string>{"F720.tga", "F799.tga"}));
    EXPECT_EQ(StatusText(), "2 files converted to TGA");
}

// A full disk ends the batch at once: the files after it would fail the same way.
// The files are converted side by side, so which of them got the room, if any, is
// the workers' race; each is written whole or not at all, and the count says which.
TEST_F(BatchTest, AFullDiskEndsTheBatchAndSaysHowFarItGot) {
    SmallDisk disk(folder / "small", "288k");
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    s.machine.folder = disk.path();
    // Three sources of 16 pages each leave room for one output of 16 pages.
    for (const char* name : {"A.BMP", "B.BMP", "C.BMP"})
        WriteFile(disk.path() / name, BmpBytes(Pattern(320, 200)));
    Browse("BMP");
    for (int slot = 1; slot <= 3; ++slot) Tag(1, slot);
    PressF6(toTga);
    EXPECT_EQ(display.polls, 2u) << "no key wait for the full disk";
    int written = 0;
    for (const auto& e : fs::directory_iterator(disk.path())) {
        const std::string name = e.path().filename().string();
        ASSERT_TRUE(name.ends_with(".BMP") || name.ends_with(".tga")) << name << " left behind";
        if (!name.ends_with(".tga")) continue;
        ++written;
        EXPECT_EQ(fs::file_size(e.path()), 786u + 320 * 200) << name;
    }
    EXPECT_LE(written, 1);
    EXPECT_EQ(StatusText(), "Disk full: " + std::to_string(written) + " of 3 converted, the rest skipped");
    ExpectBrowserBackOn(1, 1);
}

// A batch reads no keys; what it shows while it works is what it has the display
// present. Here every frame is due at once, so every chance to present is taken: each
// presented screen has the cursor on the file being converted, on its own page, the
// status line naming that file (or the title, once the dialog is cleared away after the
// first file), and no dialog after the first file.
TEST_F(BatchTest, EveryPresentedFrameShowsTheFileBeingConverted) {
    MakeFiles(90);  // pages of 80 and 10 names
    Tag(1, 5);
    Tag(1, 40);
    Tag(2, 3);
    struct Frame {
        std::string page, cursorName, status;
        bool dialog;
    };
    std::vector<Frame> frames;
    display.onFlush = [&](const Machine& m) {
        Frame f;
        f.page = RowText(m.text, 1).substr(59, 12);
        for (int slot = 1; slot <= kSlots; ++slot) {
            const int row = (slot - 1) % 16 + 2, column = 15 * ((slot + 15) / 16) - 11;
            bool bar = true;  // the whole cell, which the dialog's own highlight never is
            for (int c = column; c < column + 15; ++c) bar = bar && CellAt(m.text, row, c).bg == 7;
            if (bar) f.cursorName += RowText(m.text, row).substr(column, 8);
        }
        f.status = StatusOf(m.text);
        f.dialog = RowText(m.text, 8).find("Save File Type") != std::string::npos;
        frames.push_back(f);
        s.machine.frames.next = {};
    };

    PressF6(toTga);

    std::vector<std::string> seen;  // the files under the cursor, in the order shown
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        SCOPED_TRACE(testing::Message()
                     << "frame " << i << ": " << f.page << " | " << f.cursorName << " | " << f.status);
        ASSERT_EQ(f.cursorName.size(), 8u) << "exactly one cell highlighted";
        const std::string base = f.cursorName.substr(0, 4);
        EXPECT_TRUE(f.status == "Zorvane" || f.status == "Loading " + base + ".BMP" ||
                    f.status == "Saving " + base + ".tga");
        EXPECT_EQ(f.page, base == "F082" ? "Page 2 of 2 " : "Page 1 of 2 ");
        if (!seen.empty() && seen.back() != f.cursorName) {
            EXPECT_FALSE(f.dialog);
        }
        if (seen.empty() || seen.back() != f.cursorName) seen.push_back(f.cursorName);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"F004.BMP", "F039.BMP", "F082.BMP"}));
    EXPECT_FALSE(frames.back().dialog);
    EXPECT_EQ(Outputs(".tga"), (std::set<std::string>{"F004.tga", "F039.tga", "F082.tga"}));
    ExpectBrowserBackOn(1, 1);
}

// Over existing outputs the replaces are put in place in groups: when the batch is
// over, every output holds its new picture and no temporary file is left.
TEST_F(BatchTest, ABatchOverItsOwnOutputsReplacesEveryOne) {
    MakeFiles(150);
    for (int slot = 1; slot <= 80; ++slot) Tag(1, slot);
    for (int slot = 1; slot <= 70; ++slot) Tag(2, slot);
    PressF6(toTga);
    const Picture other = MakePicture(5, 3, [](int x, int y) { return 200 + x + y; });
    for (int i = 0; i < 150; ++i) WriteBmp(Name(i), other);

    PressF6(toTga);

    std::size_t outputs = 0;
    for (const std::string& name : Names()) {
        ASSERT_FALSE(name.starts_with(".zv")) << name << " left behind";
        if (!name.ends_with(".tga")) continue;
        ++outputs;
        ASSERT_TRUE(SamePixels(Decode(name), other)) << name;
    }
    EXPECT_EQ(outputs, 150u);
    ExpectBrowserBackOn(1, 1);
}

TEST_F(BatchTest, RefusedFileIsSkippedAfterItsMessage) {
    MakeFiles(3);
    WriteBmp("F001.BMP", MakePicture(4, 4, [](int, int) { return 1; }), 24);
    const auto refused = ReadFile(folder / "F001.BMP");
    for (int slot = 1; slot <= 3; ++slot) Tag(1, slot);
    std::vector<std::string> waits;
    display.onKey = [&](const Machine& m, const std::string& k) {
        // The cursor stands on the refused file while its message waits.
        const bool onIt = CellAt(m.text, 3, 4).bg == 7 && CellAt(m.text, 2, 4).bg != 7;
        if (k == "x")
            waits.push_back(s.browser.currentName + ": " + StatusOf(m.text) +
                            (onIt ? "" : " (cursor elsewhere)"));
    };

    PressF6({key::Enter, "x"});  // BMP over BMP: a refused source must stay as it is

    EXPECT_EQ(waits, std::vector<std::string>{"F001.BMP: Unsupported File Format: 24-bit BMP"});
    EXPECT_EQ(ReadFile(folder / "F001.BMP"), refused);
    EXPECT_EQ(Names(), (std::set<std::string>{"F000.BMP", "F001.BMP", "F002.BMP"}));
    EXPECT_TRUE(SamePixels(Decode("F002.BMP"),
                           MakePicture(6, 4, [](int x, int y) { return (2 + x + 6 * y) % 256; })));
    ExpectBrowserBackOn(1, 1);
}

// Closing the window in the middle of a batch: the file being converted is written
// whole (here a snapshot target, whose drawing a close must not cut short), and no
// further file is begun.
TEST_F(BatchTest, ClosedWindowEndsTheBatchAfterTheFileItIsOn) {
    MakeFiles(3);
    for (int slot = 1; slot <= 3; ++slot) Tag(1, slot);
    display.onKey = [&](const Machine& m, const std::string& k) {
        if (k == "x") display.closed = m.vga.mode == 13;  // while the first file is drawn
    };
    PressF6({key::Down, key::Down, key::Enter, "x"});
    EXPECT_EQ(Outputs(".bsv"), std::set<std::string>{"F000.bsv"});
    const auto data = BsvData(ReadFile(folder / "F000.bsv"));
    const Picture first = MakePicture(6, 4, [](int x, int y) { return (x + 6 * y) % 256; });
    EXPECT_TRUE(std::equal(first.pixels.begin(), first.pixels.end(), data.begin() + 4));
    ExpectBrowserBackOn(1, 1);
}

// Closing the window while the workers convert: the batch ends after the files under
// way, every output there is whole, and the count says how many were written.
TEST_F(BatchTest, AWindowClosedDuringABatchOnWorkersEndsItAfterTheFilesUnderWay) {
    MakeFiles(300);
    for (int page = 1; page <= 4; ++page)
        for (int slot = 1; slot <= (page == 4 ? 60 : 80); ++slot) Tag(page, slot);
    display.onFlush = [&](const Machine& m) {
        const std::string status = StatusOf(m.text);
        if (status.starts_with("Loading") || status.starts_with("Saving")) display.closed = true;
    };

    PressF6(toTga);

    int written = 0;
    for (const std::string& name : Names()) {
        ASSERT_FALSE(name.starts_with(".zv")) << name << " left behind";
        if (!name.ends_with(".tga")) continue;
        ++written;
        ASSERT_TRUE(SamePixels(Decode(name), Decode(name.substr(0, 4) + ".BMP"))) << name;
    }
    EXPECT_EQ(StatusText(),
              "Batch stopped: " + std::to_string(written) + " of 300 converted, the rest skipped");
    EXPECT_EQ(display.polls, 2u) << "only the dialog reads keys";
}

// A file service failure ends that file only: its message and name wait for a key,
// nothing half-written stays behind, and the walk goes on.
// A tagged file removed from outside since the list was read loses its tag when the
// batch reads the list again: it is neither looked for nor counted.
TEST_F(BatchTest, ServiceFailureEndsOneFileAndTheBatchGoesOn) {
    MakeFiles(4);
    for (int slot = 1; slot <= 4; ++slot) Tag(1, slot);
    fs::remove(folder / "F001.BMP");            // gone since the list was read
    fs::create_directory(folder / "F002.tga");  // the target name is taken by a folder
    const auto source = ReadFile(folder / "F002.BMP");
    std::vector<std::string> waits;
    display.onKey = [&](const Machine& m, const std::string& k) {
        if (k == "x") waits.push_back(StatusOf(m.text));
    };

    PressF6({key::Down, key::Enter, "x"});

    ASSERT_EQ(waits.size(), 1u);
    EXPECT_NE(waits[0].find("F002.tga"), std::string::npos) << waits[0];
    EXPECT_EQ(s.browser.taggedCount, 3);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(TagAt(s.browser, 1, slot), 1) << slot;
    EXPECT_EQ(TagAt(s.browser, 1, 4), 0) << "no tag on the emptied position";
    EXPECT_EQ(ReadFile(folder / "F002.BMP"), source);
    EXPECT_EQ(Names(), (std::set<std::string>{"F000.BMP", "F000.tga", "F002.BMP", "F002.tga", "F003.BMP",
                                              "F003.tga"}));
    EXPECT_TRUE(fs::is_directory(folder / "F002.tga"));
    ExpectBrowserBackOn(1, 1);
    EXPECT_EQ(StatusText(), "2 files converted to TGA");
}

// Esc at a failure's or a refusal's key wait ends the batch: what was written stays,
// and the status line says how far it got. The workers convert files ahead of their
// turns, so files after the stopping one may be written too, and are counted then.
TEST_F(BatchTest, EscAtAKeyWaitEndsTheBatch) {
    struct Case {
        const char* what;
        void (*spoil)(const fs::path& folder);
        const char* message;  // on the status line at the key wait
    };
    const Case kCases[] = {
        // The third file's output name is taken by a folder.
        {"a failure", [](const fs::path& folder) { fs::create_directory(folder / "F002.tga"); },
         "Path/File access error: F002.tga"},
        {"a refusal",
         [](const fs::path& folder) {
             WriteFile(folder / "F002.BMP", {'X', 'X'});
         },
         "Unsupported File Format: not a BMP file"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Fresh();
        MakeFiles(6);
        for (int slot = 1; slot <= 6; ++slot) Tag(1, slot);
        c.spoil(folder);
        std::vector<std::string> waits;
        display.onKey = [&](const Machine& m, const std::string& k) {
            if (k == key::Esc) waits.push_back(s.browser.currentName + ": " + StatusOf(m.text));
        };
        PressF6({key::Down, key::Enter, key::Esc});
        EXPECT_EQ(waits, std::vector<std::string>{std::string("F002.BMP: ") + c.message});
        int written = 0;
        for (int i = 0; i < 6; ++i) {
            const fs::path output = folder / (Name(i).substr(0, 4) + ".tga");
            if (i < 2) {
                EXPECT_TRUE(fs::is_regular_file(output)) << output;
            }
            if (fs::is_regular_file(output)) ++written;
        }
        EXPECT_EQ(display.pendingKeys(), 0u);
        ExpectBrowserBackOn(1, 1);
        EXPECT_EQ(StatusText(),
                  "Batch stopped: " + std::to_string(written) + " of 6 converted, the rest skipped");
    }
}

// The batch runs on several workers (one per processor, at most eight), which take the
// files in any order: what they write is what one thread in page order writes. Two
// sources whose outputs are one name (T00.BMP and T00.bmp are both written as
// T00.tga) go to one worker in page order, so the later one's picture is the output;
// twins whose outputs differ in letter case each keep their own.
TEST_F(BatchTest, OnWorkersEveryOutputIsTheOneThePageOrderGives) {
    int picture = 0;
    const auto write = [&](const std::string& name) {
        const int seed = picture++;
        WriteBmp(name, MakePicture(7, 5, [seed](int x, int y) { return (3 * seed + x + 7 * y) % 256; }));
    };
    for (int i = 0; i < 100; ++i) write(Name(i));
    for (int i = 0; i < 20; ++i) {
        const std::string digits = std::to_string(10 + i);
        write("T" + digits + ".BMP");
        write("T" + digits + ".bmp");
        write("U" + digits + ".BMP");
        write("u" + digits + ".BMP");
    }
    Browse("BMP");
    std::map<std::string, std::string> sourceOf;  // each output: the last source written as it
    for (int page = 1; page <= kPages; ++page) {
        for (int slot = 1; slot <= kSlots; ++slot) {
            const std::string& name = FileNameAt(s.browser, page, slot);
            if (name.empty()) continue;
            Tag(page, slot);
            sourceOf[name.substr(0, name.size() - 4) + ".tga"] = name;
        }
    }
    ASSERT_EQ(s.browser.taggedCount, 180);

    PressF6(toTga);

    EXPECT_EQ(StatusText(), "180 files converted to TGA");
    std::set<std::string> expected;
    for (const auto& [output, source] : sourceOf) expected.insert(output);
    EXPECT_EQ(Outputs(".tga"), expected);
    for (const auto& [output, source] : sourceOf)
        EXPECT_TRUE(SamePixels(Decode(output), Decode(source))) << output << " is not " << source;
    EXPECT_EQ(s.browser.taggedCount, 180);
    ExpectBrowserBackOn(1, 1);
}

// The workers find refusals and failures in any order; the messages are shown in page
// order, each with the cursor on its file, and an Esc at one ends the batch there.
TEST_F(BatchTest, RefusalsAndFailuresWaitInPageOrderBesideTheirFiles) {
    struct Case {
        std::vector<std::string> answers;  // to the messages, in turn
        std::vector<std::string> waits;    // the messages that waited, in turn
    };
    const std::string refused24 = "F010.BMP: Unsupported File Format: 24-bit BMP";
    const std::string failed = "F050.BMP: Path/File access error: F050.tga";
    const std::string refusedJunk = "F090.BMP: Unsupported File Format: not a BMP file";
    const Case kCases[] = {
        {{"x", "x", "x"}, {refused24, failed, refusedJunk}},
        {{"x", key::Esc}, {refused24, failed}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.answers.size());
        Fresh();
        MakeFiles(120);
        WriteBmp("F010.BMP", MakePicture(4, 4, [](int, int) { return 1; }), 24);
        fs::create_directory(folder / "F050.tga");
        WriteFile(folder / "F090.BMP", {'X', 'X'});
        for (int page = 1; page <= 2; ++page)
            for (int slot = 1; slot <= (page == 1 ? 80 : 40); ++slot) Tag(page, slot);
        std::vector<std::string> waits;
        display.onKey = [&](const Machine& m, const std::string& k) {
            if (k != "x" && k != key::Esc) return;
            const BrowserState& b = s.browser;
            const int row = (b.slot - 1) % 16 + 2, column = 15 * ((b.slot + 15) / 16) - 11;
            const bool onIt = CellAt(m.text, row, column).bg == 7 &&
                              RowText(m.text, row).substr(column, 8) == b.currentName.substr(0, 8);
            waits.push_back(b.currentName + ": " + StatusOf(m.text) + (onIt ? "" : " (cursor elsewhere)"));
        };
        std::vector<std::string> keys = toTga;
        keys.insert(keys.end(), c.answers.begin(), c.answers.end());

        PressF6(keys);

        EXPECT_EQ(waits, c.waits);
        EXPECT_EQ(display.pendingKeys(), 0u);
        int written = 0;
        for (int i = 0; i < 120; ++i) {
            const fs::path output = folder / (Name(i).substr(0, 4) + ".tga");
            // Every file before the one that stopped the batch had its turn.
            if (i < 50 && i != 10) {
                EXPECT_TRUE(fs::is_regular_file(output)) << output;
            }
            if (fs::is_regular_file(output)) ++written;
        }
        for (const std::string& name : Names())
            EXPECT_FALSE(name.starts_with(".zv")) << name << " left behind";
        if (c.answers.back() == key::Esc) {
            EXPECT_EQ(StatusText(),
                      "Batch stopped: " + std::to_string(written) + " of 120 converted, the rest skipped");
        } else {
            EXPECT_EQ(written, 117);
            EXPECT_EQ(StatusText(), "117 files converted to TGA");
        }
        ExpectBrowserBackOn(1, 1);
    }
}

// A file the file services may not replace, though it looked like any other when its
// output was written (immutable: even root may not rename over it). Put back as it
// was when the test ends, so its folder can be removed.
class ImmutableFile {
   public:
    explicit ImmutableFile(fs::path path) : path_(std::move(path)) { made_ = Set(true); }
    ~ImmutableFile() {
        if (made_) Set(false);
    }
    bool made() const { return made_; }

   private:
    bool Set(bool on) {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
    fs::path path_;
    bool made_ = false;
};

// Over existing outputs, each worker puts its replaces in place in groups, and a file
// is done only then. One that cannot be put in place fails when its group is settled:
// its message waits beside it in its turn, it is not counted, its old output stays,
// and every other is replaced.
TEST_F(BatchTest, OverExistingOutputsAFailureFoundWhenSettlingIsShownInItsTurn) {
    MakeFiles(150);
    for (int page = 1; page <= 2; ++page)
        for (int slot = 1; slot <= (page == 1 ? 80 : 70); ++slot) Tag(page, slot);
    PressF6(toTga);
    const auto old = ReadFile(folder / "F070.tga");
    const Picture other = MakePicture(5, 3, [](int x, int y) { return 200 + x + y; });
    for (int i = 0; i < 150; ++i) WriteBmp(Name(i), other);
    const ImmutableFile fixed(folder / "F070.tga");
    if (!fixed.made()) GTEST_SKIP() << "no immutable files here (needs root on ext4, xfs, btrfs or tmpfs)";
    std::vector<std::string> waits;
    display.onKey = [&](const Machine& m, const std::string& k) {
        if (k == "x") waits.push_back(s.browser.currentName + ": " + StatusOf(m.text));
    };

    PressF6({key::Down, key::Enter, "x"});

    EXPECT_EQ(waits, std::vector<std::string>{"F070.BMP: Permission denied: F070.tga"});
    EXPECT_EQ(StatusText(), "149 files converted to TGA");
    EXPECT_EQ(ReadFile(folder / "F070.tga"), old);
    for (const std::string& name : Names()) {
        ASSERT_FALSE(name.starts_with(".zv")) << name << " left behind";
        if (name.ends_with(".tga") && name != "F070.tga") {
            ASSERT_TRUE(SamePixels(Decode(name), other)) << name;
        }
    }
    ExpectBrowserBackOn(1, 1);
}

// A tag whose file has gone goes with it: F6 then converts the file under the cursor.
TEST_F(BatchTest, F6AfterTheTaggedFileWentConvertsTheFileUnderTheCursor) {
    MakeFiles(3);
    Tag(1, 3);
    fs::remove(folder / "F002.BMP");
    Browse("BMP");  // two names now, and no tag
    EXPECT_EQ(s.browser.taggedCount, 0);
    EXPECT_EQ(TagAt(s.browser, 1, 3), 0);
    PointAt(1, 2);
    PressF6(toTga);
    EXPECT_EQ(Outputs(".tga"), std::set<std::string>{"F001.tga"});
    EXPECT_EQ(StatusText(), "Written F001.tga");
    ExpectBrowserBackOn(1, 2);
    // With the cursor on an empty entry as well, it says there is nothing to convert.
    fs::remove(folder / "F000.BMP");
    fs::remove(folder / "F001.BMP");
    Browse("BMP");
    PointAt(1, 1);
    PressF6({});
    EXPECT_EQ(StatusText(), "No file to convert");
}

}  // namespace
}  // namespace zv::test
