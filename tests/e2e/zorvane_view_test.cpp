// SPDX-License-Identifier: MIT
// The views of the zorvane program in a real terminal: the picture drawn as symbols
// in its colours, the bell, the key that ends the view and the browser back.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "image/codecs/bmp_format.h"
#include "image/formats.h"
#include "records/image_store.h"
#include "support/picture_files.h"
#include "zorvane_fixture.h"

namespace zv::test {
namespace {

// Palette entry 0 of the test files is pure red, entry 63 blue with a little green
// (view/image_files.h); with 24-bit colour the terminal shows them exactly.
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 60, 255};

bool ShowsColour(const CellLook& cell, Rgb c) {
    const bool block =
        cell.text == " " || (cell.text.size() == 3 && cell.text.compare(0, 2, "\xe2\x96") == 0);
    return block && (cell.fg == c || cell.bg == c);
}

class ZorvaneView : public Zorvane {
   protected:
    void StartTrueColour() {
        Options o;
        o.colourTerm = "truecolor";
        StartBrowser(o);
    }
    // The picture of a left half in entry 0 and a right half in entry 63 is on the
    // screen: cells left and right of the middle show the two colours.
    bool PictureShown() {
        return term->WaitUntil(
            [&] { return ShowsColour(term->Cell(13, 30), kRed) && ShowsColour(term->Cell(13, 50), kBlue); });
    }
    // Back in the browser, the status line empty and the cursor on `name`. A frame
    // can reach the terminal in several reads, so the wait is for the whole of it.
    void ExpectBrowserBack(const std::string& name) {
        ASSERT_TRUE(term->WaitUntil([&] {
            return term->Contains("Page 1 of 1") && term->Row(25) == std::string(80, ' ') &&
                   term->Text(2, 5, static_cast<int>(name.size())) == name &&
                   term->Cell(2, 5).bg == VgaColour(kWhite) && term->Cell(13, 30).text == " ";
        })) << term->Screen();
        EXPECT_EQ(term->Text(2, 5, static_cast<int>(name.size())), name);
        EXPECT_EQ(term->Cell(2, 5).bg, VgaColour(kWhite));  // under the highlight bar
        EXPECT_EQ(term->Cell(13, 30).text, " ");            // nothing of the picture is left
    }
};

const auto kHalves = [](int x, int) { return x < 160 ? 0 : 63; };

TEST_F(ZorvaneView, EnterShowsABmpThenAKeyBringsTheBrowserBack) {
    WriteFileBytes(folder.path(), "PIC.BMP", BmpBytes(MakePicture(320, 200, kHalves)));
    StartTrueColour();
    term->Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(PictureShown()) << term->Screen();
    ASSERT_TRUE(term->WaitUntil([&] { return term->bells() == 1; }));
    EXPECT_FALSE(term->Contains("Page 1 of"));
    term->Settle();
    EXPECT_TRUE(PictureShown());  // the view waits for a key
    term->Char('x');
    ExpectBrowserBack("PIC.BMP");
}

TEST_F(ZorvaneView, EnterInTheBsvListShowsTheSnapshot) {
    // A whole 320 x 200 screen grab: the bit width of a row (8 per pixel), the
    // height, then the pixels; the palette file names the 256-colour mode.
    std::vector<std::uint8_t> grab = {0x00, 0x0A, 200, 0};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) grab.push_back(static_cast<std::uint8_t>(kHalves(x, y)));
    WriteFileBytes(folder.path(), "SHOT.BSV", MakeBsv(grab));
    WriteFileText(folder.path(), "SHOT.PAL", MakePal(1));
    StartTrueColour();
    ListSnapshots("SHOT.BSV");
    term->Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(PictureShown()) << term->Screen();
    ASSERT_TRUE(term->WaitUntil([&] { return term->bells() == 1; }));
    term->Key(VTERM_KEY_ESCAPE);  // any key ends the snapshot view, Esc too
    ExpectBrowserBack("SHOT.BSV");
}

// The BMP of a picture written again by another type's writer, through the store.
std::vector<std::uint8_t> Rewritten(const std::vector<std::uint8_t>& bmp, const char* type) {
    const DecodeResult r = DecodeBmp(bmp);
    static ImageStore store;  // large: kept off the stack
    store.width = r.image->width;
    store.height = r.image->height;
    for (int y = 0; y < store.height; ++y)
        StoreRow(
            store, y,
            std::span<const std::uint8_t>(r.image->pixels)
                .subspan(static_cast<std::size_t>(y * store.width), static_cast<std::size_t>(store.width)));
    for (int i = 0; i < 256; ++i) SetPaletteEntry(store, i, r.image->palette[static_cast<std::size_t>(i)]);
    return BuildFile(FormatOf(type).written, store);
}

TEST_F(ZorvaneView, EnterInThePngAndGifListsShowsThePicture) {
    struct Case {
        const char* type;
        const char* name;
        int downs;  // from the first row of the F3 menu
    };
    for (const Case& c : {Case{"PNG", "PIC.PNG", 3}, Case{"GIF", "PIC.GIF", 4}}) {
        SCOPED_TRACE(c.type);
        WriteFileBytes(folder.path(), c.name, Rewritten(BmpBytes(MakePicture(320, 200, kHalves)), c.type));
        StartTrueColour();
        term->Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(3)));
        ASSERT_TRUE(term->WaitForText("GIF - Graphics Interchange")) << term->Screen();
        for (int k = 0; k < c.downs; ++k) term->Key(VTERM_KEY_DOWN);
        term->Key(VTERM_KEY_ENTER);
        ASSERT_TRUE(term->WaitForText(c.name)) << term->Screen();
        term->Key(VTERM_KEY_ENTER);
        ASSERT_TRUE(PictureShown()) << term->Screen();
        ASSERT_TRUE(term->WaitUntil([&] { return term->bells() == 1; }));
        term->Char('x');
        ExpectBrowserBack(c.name);
        term->Key(VTERM_KEY_ESCAPE);
        term->Char('y');
        EXPECT_EQ(term->WaitExit(), 0);
        std::filesystem::remove(folder.path() / c.name);
    }
}

TEST_F(ZorvaneView, F4OnAFileTooWideIsUnsupported) {
    WriteFileBytes(folder.path(), "WIDE.BMP", BmpBytes(MakePicture(321, 1, [](int, int) { return 1; })));
    StartBrowser();
    term->Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(4)));
    ASSERT_TRUE(StatusShows("Unsupported File Format: 321 x 1 is larger than 320 x 200")) << term->Screen();
    term->Settle();
    EXPECT_TRUE(term->Contains("Page 1 of 1"));  // no prompt, no graphics
    EXPECT_EQ(term->Text(2, 5, 8), "WIDE.BMP");
    EXPECT_EQ(term->bells(), 0);
}

}  // namespace
}  // namespace zv::test
