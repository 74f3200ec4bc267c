// SPDX-License-Identifier: MIT
// The zorvane program in the terminals people open: the default 80 x 24, keyboards
// without F-keys, the mouse, a locale without UTF-8, a terminal that cannot address
// the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/picture_files.h"
#include "zorvane_fixture.h"

namespace zv::test {
namespace {

constexpr Rgb kPictureRed{255, 0, 0};
constexpr Rgb kPictureBlue{0, 60, 255};

bool ShowsColour(const CellLook& cell, Rgb c) { return cell.fg == c || cell.bg == c; }

VTermKey F(int n) { return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)); }

TEST_F(Zorvane, TwentyFourRowsShowEveryScreenWithoutOneBlankRow) {
    // Left half palette entry 0 (red), right half entry 63 (blue).
    WriteFileBytes(folder.path(), "PIC.BMP",
                   BmpBytes(MakePicture(320, 200, [](int x, int) { return x < 160 ? 0 : 63; })));
    Options o = Sized(24, 80);
    o.colourTerm = "truecolor";
    StartBrowser(o);
    // The browser: the frame, the grid, the legend, the bottom line and the status
    // line; one of the two blank rows under the legend is left out.
    ASSERT_TRUE(term->WaitUntil([&] { return term->Text(24, 2, 7) == "Zorvane"; })) << term->Screen();
    EXPECT_EQ(term->Cell(1, 1).text, "╔");
    EXPECT_EQ(term->Text(2, 5, 7), "PIC.BMP");
    EXPECT_EQ(term->Cell(19, 1).text, "╠");
    EXPECT_EQ(term->Text(20, 5, 9), "F1 - Help");
    EXPECT_EQ(term->Text(21, 65, 10), "F8 - Scale");
    EXPECT_EQ(term->Text(22, 5, 9), "/ - Names");
    EXPECT_EQ(term->Cell(23, 1).text, "╚");

    term->Key(F(2));
    ASSERT_TRUE(term->WaitForText("Filename")) << term->Screen();
    EXPECT_TRUE(term->Contains("PIC.BMP"));
    EXPECT_EQ(term->Cell(23, 1).text, "╚");
    term->Char('x');
    ASSERT_TRUE(term->WaitUntil([&] { return !term->Contains("Filename"); })) << term->Screen();

    term->Key(F(3));
    ASSERT_TRUE(term->WaitForText("BMP - Bitmap")) << term->Screen();
    term->Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(term->WaitUntil([&] { return !term->Contains("File Type") && term->Contains("PIC.BMP"); }))
        << term->Screen();

    // A view fills the rows there are.
    term->Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(term->WaitUntil([&] {
        return ShowsColour(term->Cell(12, 30), kPictureRed) && ShowsColour(term->Cell(12, 50), kPictureBlue);
    })) << term->Screen();
    ASSERT_TRUE(term->WaitUntil([&] { return term->bells() == 1; }));
    term->Char('x');
    ASSERT_TRUE(term->WaitUntil([&] { return term->Text(2, 5, 7) == "PIC.BMP"; })) << term->Screen();

    QuitWithEscThenY(24);
}

TEST_F(Zorvane, BelowTwentyFourRowsEscThenYQuitsFromTheRequest) {
    Start(Sized(23, 80));
    ASSERT_TRUE(term->WaitForText("Esc then Y quits.")) << term->Screen();
    term->Key(VTERM_KEY_ESCAPE);
    term->Char('y');
    EXPECT_EQ(term->WaitExit(), 0);
    ExpectRestored();
}

TEST_F(Zorvane, EscOrAltWithADigitIsItsFunctionKey) {
    AddFiles(2);
    struct Case {
        const char* name;
        std::function<void(PtyTerminal&)> press;
    };
    const Case kCases[] = {
        {"Esc, 3 at once",
         [](PtyTerminal& t) {
             t.Raw(
                 "\x1b"
                 "3");
         }},
        {"Alt+3", [](PtyTerminal& t) { t.Char('3', VTERM_MOD_ALT); }},
        {"Alt+3 with the eighth bit (xterm's default)", [](PtyTerminal& t) { t.Raw("\xc2\xb3"); }},
    };
    StartBrowser();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        c.press(*term);
        ASSERT_TRUE(term->WaitForText("BMP - Bitmap")) << term->Screen();
        EXPECT_FALSE(term->Contains("Quit Y/N"));
        term->Key(VTERM_KEY_ENTER);
        ASSERT_TRUE(term->WaitUntil([&] { return !term->Contains("File Type"); })) << term->Screen();
    }
    // A digit as the answer to the quit prompt: no, and then its F-key.
    term->Key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(StatusShows("Quit Y/N :")) << term->Screen();
    term->Char('3');
    ASSERT_TRUE(term->WaitForText("BMP - Bitmap")) << term->Screen();
    EXPECT_FALSE(term->Contains("Quit Y/N"));
    term->Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(term->WaitUntil([&] { return !term->Contains("File Type"); })) << term->Screen();
    EXPECT_FALSE(term->WaitExit(std::chrono::milliseconds{100}).has_value());
}

TEST_F(Zorvane, InTheCLocaleAltWithADigitIsItsFunctionKeyToo) {
    AddFiles(2);
    // Alt+3 with the eighth bit set: xterm sends the byte itself in the C locale,
    // uxterm the character as UTF-8 whatever the locale.
    const char* const kPresses[] = {"\xb3", "\xc2\xb3"};
    Options o;
    o.locale = "C";
    StartBrowser(o);
    for (const char* press : kPresses) {
        SCOPED_TRACE(testing::PrintToString(std::string(press)));
        term->Raw(press);
        ASSERT_TRUE(term->WaitForText("BMP - Bitmap")) << term->Screen();
        term->Key(VTERM_KEY_ENTER);
        ASSERT_TRUE(term->WaitUntil([&] { return !term->Contains("File Type"); })) << term->Screen();
    }
}

TEST_F(Zorvane, TheMouseClicksLegendItemsAndNamesAndTheWheelPages) {
    AddFiles(81);
    StartBrowser();
    // A name: the cursor goes there (slot 18, the second grid column).
    term->Click(3, 24);
    ASSERT_TRUE(term->WaitUntil([&] { return Shows(term->Cell(3, 20), 0, kWhite); })) << term->Screen();
    EXPECT_TRUE(Shows(term->Cell(2, 5), kYellow, kBlue));
    // A legend item: its key.
    term->Click(20, 48);
    ASSERT_TRUE(term->WaitForText("BMP - Bitmap")) << term->Screen();
    term->Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(term->WaitUntil([&] { return !term->Contains("File Type") && term->Contains("F001.BMP"); }))
        << term->Screen();
    // A double click on a name shows it: these files are empty, so the view refuses.
    term->Click(6, 8);
    term->Click(6, 8);
    ASSERT_TRUE(StatusShows("Unsupported File Format")) << term->Screen();
    EXPECT_TRUE(Shows(term->Cell(6, 5), 0, kWhite));
    // The wheel turns the pages.
    term->Wheel(10, 40, true);
    ASSERT_TRUE(term->WaitForText("Page 2 of 2")) << term->Screen();
    term->Wheel(10, 40, false);
    ASSERT_TRUE(term->WaitForText("Page 1 of 2")) << term->Screen();
    // The frame and empty space mean nothing.
    term->Click(1, 1);
    term->Click(12, 78);
    term->Settle();
    EXPECT_TRUE(term->Contains("Page 1 of 2"));
    EXPECT_FALSE(term->Contains("File Type"));
}

TEST_F(Zorvane, WithoutUtf8TheLinesComeFromTheTerminalsLineDrawingSet) {
    WriteFileText(folder.path(), "CAFÉ.BMP", "");
    Options o;
    o.locale = "C";
    StartBrowser(o);
    term->Settle();
    // libvterm shows the line-drawing set as the single lines of Unicode.
    EXPECT_EQ(term->Cell(1, 1).text, "┌");
    EXPECT_EQ(term->Cell(1, 2).text, "─");
    EXPECT_EQ(term->Cell(2, 1).text, "│");
    EXPECT_EQ(term->Cell(19, 1).text, "├");
    EXPECT_EQ(term->Cell(24, 1).text, "└");
    EXPECT_EQ(term->Text(1, 58, 16), "  Page 1 of 1   ");
    EXPECT_EQ(term->Text(2, 5, 8), "CAFE.BMP");  // the accented letter as its base letter
    EXPECT_TRUE(std::none_of(term->output().begin(), term->output().end(),
                             [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
}

TEST_F(Zorvane, ATerminalThatCannotMoveTheCursorIsRefusedWithOneLine) {
    Options dumb;
    dumb.type = "dumb";
    Start(dumb);
    EXPECT_EQ(term->WaitExit(), 1);
    EXPECT_TRUE(term->Contains("zorvane: the terminal type \"dumb\" cannot move the cursor"))
        << term->Screen();
    EXPECT_FALSE(term->altScreen());
    EXPECT_EQ(term->output().find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace zv::test
