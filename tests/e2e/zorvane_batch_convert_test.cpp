// SPDX-License-Identifier: MIT
// Batch conversion through the real program: files tagged on two pages of the list
// in a pseudo-terminal, F6, Down, Enter, and the TGA files it writes read back by an
// independent decoder (the Python imaging library, in a child process).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pty_terminal.h"
#include "support/independent_decoder.h"
#include "support/picture_files.h"
#include "support/test_session.h"

namespace zv::test {
namespace {

constexpr int kWhite = 7;
// What a decoder must give for a picture with the fixture palette once it has been
// through the program: the fixture's colours, byte for byte.
std::string ExpectedDecode(const Picture& p) {
    std::ostringstream out;
    out << "TGA P " << p.width << " " << p.height << "\n" << std::hex;
    for (std::uint8_t index : p.pixels) {
        const Bgr c = FixtureColour(index);
        for (int v : {c.r, c.g, c.b}) out << (v < 16 ? "0" : "") << v;
    }
    out << "\n";
    return out.str();
}

ByteVec BmpOf(const Picture& p) {
    BmpRecipe recipe;
    recipe.width = p.width;
    recipe.height = p.height;
    recipe.pixelData = StoredRows(p, 4, false);
    return BuildBmpFixture(recipe);
}

// The screen position of a slot's name (16 rows of names in five columns), with the
// tag marker in the cell before it.
int SlotRow(int slot) { return (slot - 1) % 16 + 2; }
int SlotColumn(int slot) { return 15 * ((slot + 15) / 16) - 10; }

TEST(ZorvaneBatch, TaggedFilesOnTwoPagesBecomeTgaFilesWithTheSourcesPixels) {
    const std::string python = PythonWithPil();
    if (python.empty()) GTEST_SKIP() << "no python3 with the imaging library";
    TempFolder folder;
    // 85 names: page 1 holds F001-F080, page 2 F081-F085. Only the tagged three need
    // to be pictures; the others are never opened.
    struct Source {
        const char* name;
        Picture picture;
    };
    const Source sources[] = {
        {"F002.BMP", Pattern(320, 200, 1)},
        {"F051.BMP", Pattern(37, 11, 2)},
        {"F083.BMP", Pattern(1, 5, 3)},
    };
    for (int i = 1; i <= 85; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d.BMP", i);
        WriteFileText(folder.path(), name, "");
    }
    for (const Source& s : sources) {
        const ByteVec bytes = BmpOf(s.picture);
        WriteFileBytes(folder.path(), s.name, bytes);
    }

    PtyTerminal term(25, 80);
    PtyTerminal::Launch launch;
    launch.argv = {ZV_BINARY};
    launch.folder = folder.path().string();
    launch.env = {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
    term.Spawn(launch);
    ASSERT_TRUE(term.WaitForText("Page 1 of 2")) << term.Screen();

    const auto highlighted = [&](int slot) {
        const CellLook look = term.Cell(SlotRow(slot), SlotColumn(slot));
        // Black in 24-bit colour comes one step of red away from 0 (DirectValue).
        return (look.fg == VgaColour(0) || look.fg == Rgb{1, 0, 0}) && look.bg == VgaColour(kWhite);
    };
    const auto tagged = [&](int slot) { return term.Cell(SlotRow(slot), SlotColumn(slot) - 1).text == "►"; };

    // T tags the name under the cursor and moves on to the next one.
    term.Key(VTERM_KEY_DOWN);  // F002
    term.Char('t');
    term.Key(VTERM_KEY_RIGHT);  // three columns of 16 on: F051
    term.Key(VTERM_KEY_RIGHT);
    term.Key(VTERM_KEY_RIGHT);
    term.Char('t');
    ASSERT_TRUE(term.WaitUntil([&] { return tagged(2) && tagged(51) && highlighted(52); })) << term.Screen();
    term.Key(VTERM_KEY_PAGEDOWN);
    term.Key(VTERM_KEY_DOWN);
    term.Key(VTERM_KEY_DOWN);  // F083
    term.Char('t');
    ASSERT_TRUE(term.WaitForText("Page 2 of 2")) << term.Screen();
    ASSERT_TRUE(term.WaitUntil([&] { return tagged(3) && highlighted(4); })) << term.Screen();

    term.Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(6)));
    ASSERT_TRUE(term.WaitForText("Save File Type")) << term.Screen();
    term.Key(VTERM_KEY_DOWN);
    term.Key(VTERM_KEY_ENTER);

    // The batch ends on page 1 with the cursor on its first name and every tag kept.
    const auto exists = [&](const char* name) { return std::filesystem::exists(folder.path() / name); };
    ASSERT_TRUE(term.WaitUntil([&] {
        return exists("F002.tga") && exists("F051.tga") && exists("F083.tga") &&
               !term.Contains("Save File Type") && term.Contains("Page 1 of 2") && highlighted(1) &&
               tagged(2) && tagged(51);
    })) << term.Screen();
    EXPECT_EQ(term.Text(25, 1, 25), " 3 files converted to TGA");

    std::size_t tgaFiles = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        if (e.path().extension() == ".tga") ++tgaFiles;
    EXPECT_EQ(tgaFiles, 3u);
    for (const Source& s : sources) {
        const std::string tga = std::string(s.name).substr(0, 4) + ".tga";
        SCOPED_TRACE(tga);
        EXPECT_EQ(DecodeWithPil(python, folder.path() / tga), ExpectedDecode(s.picture));
    }

    term.Key(VTERM_KEY_ESCAPE);
    term.Char('y');
    EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
}  // namespace zv::test
