// SPDX-License-Identifier: MIT
// Snapshot pairs: the .bsv grab and its .pal palette text, written and read back.
#include "image/snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>

#include "image/codecs/snapshot_format.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/service_error.h"
#include "support/picture_store.h"
#include "support/service_errors.h"
#include "support/small_disk.h"
#include "support/test_session.h"

namespace zv {
namespace {

using test::ByteVec;

std::string Trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

// Draws a w x h picture at the top left of the screen in `mode`, with colours
// limited to what the mode shows.
void DrawPicture(Machine& m, int mode, int w, int h) {
    SetScreenMode(m, mode);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(m, x, y, (x * 7 + y * 3) % (mode == 13 ? 256 : 16));
}

std::uint16_t WordAt(const ByteVec& v, std::size_t at) {
    return static_cast<std::uint16_t>(v[at] | (v[at + 1] << 8));
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no line end>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(SaveBsv, Mode13GrabOfA320By200Image) {
    test::TestSession t;
    test::FillStore(t.s.image, test::Pattern(320, 200));
    t.s.image.colourMode = 1;
    SetPaletteEntry(t.s.image, 5, *PaletteEntry6::FromComponents(63, 0, 32));
    DrawPicture(t.machine, 13, 320, 200);
    t.s.browser.currentName = "PHOTO.BMP";
    SetStatusMessage(t.s.browser, "Saving");
    SaveBsv(t.s);

    EXPECT_EQ(t.s.browser.currentName, "PHOTO.pal");
    EXPECT_EQ(Trimmed(t.s.browser.statusMessage), "Saving");  // shows nothing itself
    const ByteVec bsv = t.ReadFile("PHOTO.bsv");
    ASSERT_EQ(bsv.size(), 7u + 4 + 320 * 200);
    EXPECT_EQ(bsv[0], 253);
    EXPECT_EQ(WordAt(bsv, 5), 4 + 320 * 200);  // L
    EXPECT_EQ(WordAt(bsv, 7), 8 * 320);        // bit width of a row
    EXPECT_EQ(WordAt(bsv, 9), 200);
    for (int y : {0, 1, 199})
        for (int x : {0, 5, 319}) EXPECT_EQ(bsv[11 + y * 320 + x], (x * 7 + y * 3) % 256);

    const auto lines = Lines(t.ReadText("PHOTO.pal"));
    ASSERT_EQ(lines.size(), 257u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1 + 5], "63,0,32");
    const auto c = test::FixtureColour(200);
    EXPECT_EQ(lines[1 + 200],
              std::to_string(c.b / 4) + "," + std::to_string(c.g / 4) + "," + std::to_string(c.r / 4));
}

TEST(SaveBsv, Mode12GrabOfA16ColourImage) {
    test::TestSession t;
    test::FillStore(t.s.image, test::Pattern(100, 50));
    t.s.image.colourMode = 0;
    DrawPicture(t.machine, 12, 100, 50);
    t.s.browser.currentName = "SIXTEEN.TGA";
    SaveBsv(t.s);
    const ByteVec bsv = t.ReadFile("SIXTEEN.bsv");
    const std::size_t length = 4 + 50 * 4 * 13;
    ASSERT_EQ(bsv.size(), 7 + length);
    EXPECT_EQ(WordAt(bsv, 5), length);
    EXPECT_EQ(WordAt(bsv, 7), 100);
    EXPECT_EQ(WordAt(bsv, 9), 50);
    for (int row = 0; row < 50; ++row) {
        for (int strip = 0; strip < 4; ++strip) {
            const std::size_t at = 11 + static_cast<std::size_t>(row * 52 + strip * 13);
            EXPECT_EQ(bsv[at + 12] & 0x0F, 0) << row << " " << strip;  // beyond the width
            // Pixel 0 of the row is the top bit of the strip's first byte.
            EXPECT_EQ((bsv[at] >> 7) & 1, ((row * 3) % 16 >> strip) & 1);
        }
    }
    EXPECT_EQ(Lines(t.ReadText("SIXTEEN.pal"))[0], "0");
}

// The pair is replaced whole or not at all: a palette that cannot be replaced (made
// read-only), or a disk with room for the new snapshot but not for both files, leaves
// the old files as they were, and no temporary file behind.
TEST(SaveBsv, AFailureLeavesTheOldFilesAsTheyWere) {
    struct Case {
        const char* what;
        bool readOnlyPalette;
        const char* diskSize;  // a small file system of its own, or none
        std::vector<std::string> old;
        const char* message;
        const char* file;
    };
    const Case kCases[] = {
        {"read-only palette", true, nullptr, {"PHOTO.bsv", "PHOTO.pal"}, kPermissionDenied, "PHOTO.pal"},
        // 17 pages: the old palette and the new snapshot's 16, none for the new palette.
        {"full disk", false, "68k", {"PHOTO.pal"}, kDiskFull, "PHOTO.bsv"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        test::TestSession t;
        std::optional<test::SmallDisk> disk;
        if (c.diskSize != nullptr) {
            disk.emplace(t.Path("small"), c.diskSize);
            if (!disk->mounted()) {
                std::cout << "skipped: " << c.what << ": " << disk->reason() << "\n";
                continue;
            }
            t.machine.folder = disk->path();
        }
        const auto folder = t.machine.folder;
        for (const std::string& name : c.old) test::WriteFileText(folder, name, "old " + name);
        if (c.readOnlyPalette)
            std::filesystem::permissions(folder / "PHOTO.pal", std::filesystem::perms::owner_read);
        test::FillStore(t.s.image, test::Pattern(320, 200));
        t.s.image.colourMode = 1;
        DrawPicture(t.machine, 13, 320, 200);
        t.s.browser.currentName = "PHOTO.BMP";

        EXPECT_TRUE(test::FailsWith([&] { SaveBsv(t.s); }, c.message, c.file));
        AbandonAll(t.machine);  // as the command loop does after a failure
        EXPECT_EQ(test::FolderEntries(folder), c.old);
        for (const std::string& name : c.old) EXPECT_EQ(test::ReadFileText(folder, name), "old " + name);
    }
}

TEST(LoadBsv, ReadsThePairBackAndLeavesTheSizeAlone) {
    test::TestSession t;
    test::FillStore(t.s.image, test::Pattern(64, 40));
    t.s.image.colourMode = 1;
    DrawPicture(t.machine, 13, 64, 40);
    t.s.browser.currentName = "SNAP.BMP";
    SaveBsv(t.s);
    const ImageStore saved = t.s.image;

    // Another image in the store, then the snapshot back.
    test::FillStore(t.s.image, test::Pattern(10, 10, 3));
    for (int i = 0; i < 256; ++i) SetPaletteEntry(t.s.image, i, PaletteEntry6{});
    t.s.image.grabBuffer.fill(0xCC);
    t.s.image.colourMode = 0;
    t.s.browser.currentName = "SNAP.bsv";
    ASSERT_TRUE(LoadBsv(t.s));
    const ImageStore& im = t.s.image;
    EXPECT_EQ(Trimmed(t.s.browser.statusMessage), "Loading SNAP.bsv");
    EXPECT_EQ(t.s.browser.currentName, "SNAP.pal");
    EXPECT_EQ(t.s.browser.progressPercent, 100);
    const std::size_t length = 4 + 64 * 40;
    EXPECT_TRUE(std::equal(im.grabBuffer.begin(), im.grabBuffer.begin() + length, saved.grabBuffer.begin()));
    EXPECT_EQ(im.grabBuffer[length], 0xCC);  // the rest of the buffer is kept
    EXPECT_EQ(im.paletteRgb, saved.paletteRgb);
    EXPECT_EQ(im.paletteDac, saved.paletteDac);
    EXPECT_EQ(im.colourMode, 1);
    EXPECT_EQ(im.width, 10);
    EXPECT_EQ(im.height, 10);
}

// A .bsv file: the head, then `data` as the grab.
ByteVec BsvFile(const ByteVec& data) {
    ByteVec f{253, 0, 0xA0, 0, 0};
    test::Put16(f, static_cast<std::uint32_t>(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

// A grab head (bit width, rows) and `bytes` bytes of rows.
ByteVec Grab(std::uint32_t bitWidth, std::uint32_t rows, std::size_t bytes) {
    ByteVec g;
    test::Put16(g, bitWidth);
    test::Put16(g, rows);
    g.resize(4 + bytes, 9);
    return g;
}

std::string PalText(const std::string& mode, const std::string& entry0 = "1,2,3") {
    std::string text = mode + "\r\n" + entry0 + "\r\n";
    for (int i = 1; i < 256; ++i) text += "0,0,0\r\n";
    return text;
}

// A file that holds fewer bytes than its grab's size words claim (a data length that
// says so, or a file cut short before its length) keeps what it holds; the rest of the
// grab is entry 0, never what the buffer held from the snapshot before, and the store
// says it is cut short.
TEST(LoadBsv, AGrabShorterThanItsSizeIsKeptWithTheRestBlackAndMarkedCutShort) {
    ByteVec cut = BsvFile(Grab(8 * 10, 10, 100));
    cut.resize(7 + 4 + 20);
    for (const ByteVec& file : {BsvFile(Grab(8 * 10, 10, 20)), cut}) {
        test::TestSession t;
        t.WriteFile("S.bsv", file);  // a 10 x 10 grab with 20 of its 100 bytes
        t.WriteFile("S.pal", PalText("1"));
        t.s.image.grabBuffer.fill(0xCC);
        t.s.browser.currentName = "S.bsv";
        ASSERT_TRUE(LoadBsv(t.s));
        EXPECT_EQ(t.s.image.grabBuffer[23], 9);
        EXPECT_EQ(t.s.image.grabBuffer[24], 0);
        EXPECT_EQ(t.s.image.grabBuffer[103], 0);
        EXPECT_EQ(t.s.image.grabBuffer[104], 0xCC) << "past the grab";
        EXPECT_TRUE(t.s.image.grabCutShort);
        EXPECT_EQ(t.s.image.paletteDac[0], 1 * 65536 + 2 * 256 + 3);
    }
}

TEST(LoadBsv, RefusesAPairThatCannotBeShownAndKeepsTheStore) {
    struct Case {
        const char* what;
        ByteVec bsv;
        std::string pal;
        const char* reason;  // the refusal's, after "Unsupported File Format: "
    };
    const Case kCases[] = {
        {"a length beyond the grab buffer", BsvFile(Grab(8, 1, 65531)), PalText("1"),
         "snapshot does not fit the screen"},
        {"a length below the size words", BsvFile({1, 0}), PalText("1"), "snapshot holds no picture"},
        {"a file shorter than its head", ByteVec{253, 0, 0}, PalText("1"), "snapshot is cut short"},
        {"a mode 13 grab wider than the screen", BsvFile(Grab(8 * 321, 1, 321)), PalText("1"),
         "snapshot does not fit the screen"},
        {"a mode 13 grab higher than the screen", BsvFile(Grab(8, 201, 201)), PalText("1"),
         "snapshot does not fit the screen"},
        {"a mode 13 bit width that is no whole pixel", BsvFile(Grab(12, 1, 2)), PalText("1"),
         "snapshot does not fit the screen"},
        {"a mode 12 grab larger than the buffer", BsvFile(Grab(640, 480, 100)), PalText("0"),
         "snapshot does not fit the screen"},
        {"a mode 12 grab higher than the screen", BsvFile(Grab(8, 481, 100)), PalText("0"),
         "snapshot does not fit the screen"},
        {"a colour mode of 2", BsvFile(Grab(8, 1, 1)), PalText("2"), "damaged palette file B.pal, line 1"},
        {"a colour mode of 0.5", BsvFile(Grab(8, 1, 1)), PalText("0.5"),
         "damaged palette file B.pal, line 1"},
        {"a component of 64", BsvFile(Grab(8, 1, 1)), PalText("1", "1,64,3"),
         "damaged palette file B.pal, line 2"},
        {"a negative component", BsvFile(Grab(8, 1, 1)), PalText("1", "-1,0,3"),
         "damaged palette file B.pal, line 2"},
        {"a component that is no number", BsvFile(Grab(8, 1, 1)), PalText("1", "1,x,3"),
         "damaged palette file B.pal, line 2"},
        {"a component beyond any integer", BsvFile(Grab(8, 1, 1)), PalText("1", "1,99999,3"),
         "damaged palette file B.pal, line 2"},
        {"a palette cut short", BsvFile(Grab(8, 1, 1)), "1\r\n1,2,3\r\n",
         "damaged palette file B.pal, line 3"},
        {"a line too long", BsvFile(Grab(8, 1, 1)), PalText("1", "1," + std::string(100, ' ') + "2,3"),
         "damaged palette file B.pal, line 2"},
        {"a file longer than a palette can be", BsvFile(Grab(8, 1, 1)),
         PalText("1") + std::string(20000, '\n'), "damaged palette file B.pal"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        test::TestSession t;
        t.WriteFile("B.bsv", c.bsv);
        t.WriteFile("B.pal", c.pal);
        test::FillStore(t.s.image, test::Pattern(8, 8));
        t.s.image.grabBuffer.fill(0xCC);
        t.s.image.colourMode = 1;
        const ImageStore before = t.s.image;
        t.s.browser.currentName = "B.bsv";
        t.display.AddKey(" ");
        EXPECT_FALSE(LoadBsv(t.s));
        EXPECT_EQ(Trimmed(t.s.browser.statusMessage), std::string("Unsupported File Format: ") + c.reason);
        EXPECT_GE(t.display.polls, 1u);
        EXPECT_EQ(t.s.image.grabBuffer, before.grabBuffer);
        EXPECT_EQ(t.s.image.paletteRgb, before.paletteRgb);
        EXPECT_EQ(t.s.image.paletteDac, before.paletteDac);
        EXPECT_EQ(t.s.image.colourMode, 1);
    }
}

// The sizes themselves are the graphics tests' (Grabs.SizeDependsOnTheMode).
TEST(SnapshotFormat, TheLargestGrabOfEachModeFitsItsScreen) {
    EXPECT_TRUE(GrabFitsScreen(Grab(8 * 320, 200, 0), 13, kGrabBufferBytes));
    EXPECT_TRUE(GrabFitsScreen(Grab(320, 200, 0), 12, kGrabBufferBytes));
    EXPECT_FALSE(GrabFitsScreen(Grab(8, 1, 0), 13, 4));  // the buffer holds only the head
}

}  // namespace
}  // namespace zv
