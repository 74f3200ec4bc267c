// SPDX-License-Identifier: MIT
// The crop editor in a real terminal showing symbols: the frame drawn with the
// terminal's line glyphs in every locale, the editor's state and keys in the rows
// below the picture, and Esc leaving it with nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/picture_files.h"
#include "zorvane_fixture.h"

namespace zv::test {
namespace {

class ZorvaneCrop : public Zorvane {
   protected:
    // A 320 x 200 snapshot, its left half in palette entry 0, its right half in 63.
    void WriteSnapshot() {
        std::vector<std::uint8_t> grab = {0x00, 0x0A, 200, 0};
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) grab.push_back(static_cast<std::uint8_t>(x < 160 ? 0 : 63));
        WriteFileBytes(folder.path(), "SHOT.BSV", MakeBsv(grab));
        WriteFileText(folder.path(), "SHOT.PAL", MakePal(1));
    }
    // F6 on the snapshot, BMP chosen: the editor is up with its caption.
    void OpenEditor(const Options& o) {
        StartBrowser(o);
        ListSnapshots("SHOT.BSV");
        term->Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(6)));
        ASSERT_TRUE(term->WaitForText("Save File Type")) << term->Screen();
        term->Key(VTERM_KEY_ENTER);
        ASSERT_TRUE(term->WaitForText("Crop: press 1, 2 or 3 to move")) << term->Screen();
    }
    // Where a glyph stands on the screen, or {0, 0}.
    std::pair<int, int> Find(const std::string& glyph) const {
        for (int r = 1; r <= term->rows(); ++r)
            for (int c = 1; c <= term->columns(); ++c)
                if (term->Cell(r, c).text == glyph) return {r, c};
        return {0, 0};
    }
};

TEST_F(ZorvaneCrop, FrameAndCaptionShowInEveryLocaleAndEscWritesNothing) {
    for (const char* locale : {"C.UTF-8", "C"}) {
        SCOPED_TRACE(locale);
        WriteSnapshot();
        Options o;
        o.locale = locale;
        OpenEditor(o);
        // The caption takes the last two rows; the picture stands above them.
        EXPECT_NE(
            term->Row(24).find("Crop: press 1, 2 or 3 to move, step 1, (0, 0) to (319, 199), 320 x 200"),
            std::string::npos)
            << term->Screen();
        EXPECT_NE(term->Row(25).find(
                      "1 corner 1  2 corner 2  3 frame  arrows move  + - step  Enter crop  Esc cancel"),
                  std::string::npos)
            << term->Screen();
        const auto [top, left] = Find("┌");
        const auto [bottom, right] = Find("┘");
        ASSERT_GT(top, 0) << term->Screen();
        EXPECT_EQ(top, 1);
        EXPECT_EQ(bottom, 23) << "the whole picture, above the caption";
        EXPECT_EQ(term->Cell(top, left + 1).text, "─");
        EXPECT_EQ(term->Cell(top + 1, left).text, "│");
        EXPECT_EQ(term->Cell(bottom, left + 1).text, "─") << "the bottom edge shows";

        // The second corner to the middle, by steps of 10: the frame's corner follows.
        for (int i = 0; i < 9; ++i) term->Char('+');
        term->Char('2');
        for (int i = 0; i < 16; ++i) term->Key(VTERM_KEY_LEFT);
        for (int i = 0; i < 10; ++i) term->Key(VTERM_KEY_UP);
        ASSERT_TRUE(term->WaitForText("Crop: moving corner 2, step 10, (0, 0) to (159, 99), 160 x 100"))
            << term->Screen();
        const auto [nowBottom, nowRight] = Find("┘");
        EXPECT_LT(nowRight, right);
        EXPECT_LT(nowBottom, bottom);
        EXPECT_NEAR(nowRight - left, (right - left) / 2, 1);

        term->Key(VTERM_KEY_ESCAPE);
        ASSERT_TRUE(StatusShows("Crop cancelled: nothing written")) << term->Screen();
        EXPECT_TRUE(term->Contains("SHOT.BSV"));
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "SHOT.bmp"));
        QuitWithEscThenY();
    }
}

// Over a dark picture the frame is white, whatever the palette's colour 15 is.
TEST_F(ZorvaneCrop, FrameStandsOutFromWhatItCovers) {
    WriteSnapshot();
    Options o;
    o.colourTerm = "truecolor";
    OpenEditor(o);
    const auto [top, left] = Find("┌");
    ASSERT_GT(top, 0) << term->Screen();
    EXPECT_EQ(term->Cell(top, left + 3).fg, (Rgb{255, 255, 255}));
    EXPECT_EQ(term->Cell(12, left).fg, (Rgb{255, 255, 255}));
    term->Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(StatusShows("Written SHOT.bmp")) << term->Screen();
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "SHOT.bmp"));
    QuitWithEscThenY();
}

}  // namespace
}  // namespace zv::test
