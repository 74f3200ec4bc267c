// SPDX-License-Identifier: MIT
// The scale prompt and the scaled preview on the headless display.
#include "view/scaled_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/text_screen.h"
#include "view/view_fixture.h"

namespace zv {
namespace {

using test::EscAtPoll;
using test::FillImage;
using test::Pixel;

// Remembers every different text the status line showed when the keyboard was polled.
class StatusRecorder : public HeadlessDisplay {
   public:
    // The text is noted before the base class hands out a key, so each entry is what the screen
    // showed while that key was awaited; what the key changes turns up at a later poll or in a
    // closing Note.
    std::string Poll(const Machine& machine, int waitMs) override {
        Note(machine);
        return HeadlessDisplay::Poll(machine, waitMs);
    }
    void Note(const Machine& machine) {
        std::string text = RowText(machine.text, 25).substr(1, 60);
        // On an all-blank row find_last_not_of gives npos, npos + 1 wraps to 0, and the whole text
        // is erased, which leaves an empty entry.
        text.erase(text.find_last_not_of(' ') + 1);
        // Only a repeat of the latest entry is dropped, so idle polls add nothing, yet a text that
        // comes back later counts again: 25%, 12.5%, 25%.
        if (seen.empty() || seen.back() != text) seen.push_back(text);
    }
    std::vector<std::string> seen;
};

TEST(ScalePromptText, ShowsEachPercentageAfterOneBlank) {
    EXPECT_EQ(ScalePromptText(25), "Scale Factor : 25%");
    EXPECT_EQ(ScalePromptText(6.25), "Scale Factor : 6.25%");
    EXPECT_EQ(ScalePromptText(12.5), "Scale Factor : 12.5%");
    EXPECT_EQ(ScalePromptText(50), "Scale Factor : 50%");
    EXPECT_EQ(ScalePromptText(100), "Scale Factor : 100%");
}

TEST(AskScaleFactor, UpAndDownDoubleAndHalveWithinTheirBoundsUntilEnter) {
    struct Case {
        std::vector<std::string> keys;  // Enter is added at the end
        float chosen;
        std::vector<std::string> shown;  // the prompt texts, in order
    };
    // The factor stays within 6.25 and 100: from 25, two Downs reach 6.25 and the other two change
    // nothing; two Ups reach 100 and the third is lost.
    const Case kCases[] = {
        {{}, 25, {"Scale Factor : 25%"}},
        {{key::Up, key::Up, key::Up},
         100,
         {"Scale Factor : 25%", "Scale Factor : 50%", "Scale Factor : 100%"}},
        {{key::Down, key::Down, key::Down, key::Down},
         6.25F,
         {"Scale Factor : 25%", "Scale Factor : 12.5%", "Scale Factor : 6.25%"}},
        // Other keys are ignored (Esc leaves the prompt: tests/app/leaving_test.cpp).
        {{"x", key::F4, key::Down, key::Up, key::Up},
         50,
         {"Scale Factor : 25%", "Scale Factor : 12.5%", "Scale Factor : 25%", "Scale Factor : 50%"}},
    };
    for (const Case& c : kCases) {
        test::TestSession t;
        StatusRecorder recorder;
        t.machine.display = &recorder;
        for (const std::string& k : c.keys) recorder.AddKey(k);
        recorder.AddKey(key::Enter);
        t.s.browser.scaleFactor = 25;
        t.s.browser.lastKey = key::F4;
        AskScaleFactor(t.s);
        // The prompt text first appears after a poll: with no extra key there is a single poll,
        // which sees the old line, and the 25% entry comes from this call. It also keeps seen
        // non-empty for the begin() + 1 below.
        recorder.Note(t.machine);
        EXPECT_EQ(t.s.browser.scaleFactor, c.chosen);
        EXPECT_EQ(t.s.browser.lastKey, key::Enter);
        std::vector<std::string> shown(recorder.seen.begin() + 1,
                                       recorder.seen.end());  // drop the line before
        EXPECT_EQ(shown, c.shown) << "after " << c.keys.size() << " keys";
        EXPECT_EQ(recorder.polls, c.keys.size() + 1);
    }
}

TEST(AskScaleFactor, AnIdlePromptLetsItsPollsWait) {
    test::TestSession t;
    t.display.AddKey(key::Up, 20);
    t.display.AddKey(key::Enter, 40);
    t.s.browser.scaleFactor = 25;
    AskScaleFactor(t.s);
    EXPECT_EQ(t.s.browser.scaleFactor, 50);
    // The keys come at polls 20 and 40, which leaves 38 polls without one; the bound of 35 allows
    // three of them not to wait.
    EXPECT_GE(t.display.waitingPolls, 35u);
}

struct PreviewCase {
    // One preview pixel stands for a block of step x step image pixels, and a partial block still
    // gets one, so columns is width / step rounded up: 101 / 4 gives 26. The frame corner is
    // rounded separately and can fall inside the preview: 24 against a last column of 25.
    int width, height, step;
    int frameRight, frameBottom;  // the far corner of the frame, as the box rounds it
    int columns, rows;            // the preview's size
};
const PreviewCase kPreviewCases[] = {
    {320, 200, 4, 79, 49, 80, 50},
    {320, 200, 16, 19, 12, 20, 13},  // 200 / 16 - 1 = 11.5 rounds to the even 12
    {101, 50, 4, 24, 12, 26, 13},    // 101 / 4 - 1 = 24.25 rounds to 24
    {320, 200, 1, 319, 199, 320, 200},
};

TEST(ShowScaledPreview, FramesThePreviewAreaBeforeDrawing) {
    for (const PreviewCase& c : kPreviewCases) {
        test::TestSession t;
        FillImage(t.s, c.width, c.height);
        // The view takes scaleFactor as the step in image pixels, not as the percentage the prompt
        // leaves: a quarter is 4 here, 25 there.
        t.s.browser.scaleFactor = static_cast<float>(c.step);
        // Esc at the first poll ends the view before it draws a pixel, so the frame is alone on
        // the screen.
        EscAtPoll(t.display, 1);
        ShowScaledPreview(t.s);
        EXPECT_EQ(t.s.browser.aborted, 1);
        EXPECT_EQ(t.display.beeps, 0u);
        EXPECT_EQ(Pixel(t.machine, c.frameRight, c.frameBottom), 15) << c.width << " step " << c.step;
        EXPECT_EQ(Pixel(t.machine, c.frameRight, 1), 15);
        EXPECT_EQ(Pixel(t.machine, 1, c.frameBottom), 15);
        EXPECT_EQ(Pixel(t.machine, 1, 1), 0);
        EXPECT_EQ(test::LitOutside(t.machine, c.frameRight + 1, c.frameBottom + 1), 0);
    }
}

TEST(ShowScaledPreview, KeepsTheTopLeftPixelOfEveryBlock) {
    for (const PreviewCase& c : kPreviewCases) {
        test::TestSession t;
        FillImage(t.s, c.width, c.height);
        t.s.browser.scaleFactor = static_cast<float>(c.step);
        ShowScaledPreview(t.s);
        EXPECT_EQ(t.s.browser.aborted, 0);
        EXPECT_EQ(t.display.beeps, 1u);
        EXPECT_EQ(t.display.polls, static_cast<std::uint64_t>(c.columns * c.rows));
        for (int j = 0; j < c.rows; ++j)
            for (int k = 0; k < c.columns; ++k)
                ASSERT_EQ(Pixel(t.machine, k, j), test::PatternColour(k * c.step, j * c.step))
                    << c.width << " step " << c.step << " at " << k << "," << j;
        EXPECT_EQ(test::LitOutside(t.machine, c.columns, c.rows), 0) << c.width << " step " << c.step;
    }
}

TEST(ShowScaledPreview, ExamplesOfThe320By200Image) {
    test::TestSession t;
    FillImage(t.s, 320, 200);
    t.s.browser.scaleFactor = 4;
    ShowScaledPreview(t.s);
    EXPECT_EQ(Pixel(t.machine, 1, 0), test::PatternColour(4, 0));
    t.s.browser.scaleFactor = 16;
    ShowScaledPreview(t.s);  // same mode: the screen is not cleared, the 20 x 13 preview overwrites
    // The colour is 1 + (48 + 576) % 255 = 115; the step 4 preview had left 157 here.
    EXPECT_EQ(Pixel(t.machine, 3, 12), test::PatternColour(48, 192));
}

TEST(ShowScaledPreview, EscMidwayStopsWithoutBeep) {
    test::TestSession t;
    FillImage(t.s, 320, 200);
    t.s.browser.scaleFactor = 4;
    // Row 0 takes polls 1 to 80 and pixel (0, 1) takes poll 81. Each poll comes before its pixel
    // is drawn, so (1, 1) stays empty.
    EscAtPoll(t.display, 82);  // the second pixel of preview row 1
    ShowScaledPreview(t.s);
    EXPECT_EQ(t.s.browser.aborted, 1);
    EXPECT_EQ(t.display.beeps, 0u);
    EXPECT_EQ(Pixel(t.machine, 0, 1), test::PatternColour(0, 4));
    EXPECT_EQ(Pixel(t.machine, 1, 1), 0);
}

TEST(ShowScaledPreview, SixteenColourTgaUsesMode12) {
    test::TestSession t;
    FillImage(t.s, 320, 200, 0, "TGA");
    t.s.browser.scaleFactor = 2;
    ShowScaledPreview(t.s);
    EXPECT_EQ(t.machine.vga.mode, 12);
    EXPECT_EQ(Pixel(t.machine, 1, 0), 3);      // pattern colour 3 as it is
    // Image pixel (318, 198) has pattern colour 148, beyond the 16 colours.
    EXPECT_EQ(Pixel(t.machine, 159, 99), 15);  // a high index drawn as 15
    EXPECT_EQ(test::LitOutside(t.machine, 160, 100), 0);
}

}  // namespace
}  // namespace zv
