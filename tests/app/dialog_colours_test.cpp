// SPDX-License-Identifier: MIT
// The dialogs in the readable colours: the same screens as in the standard colours,
// every cell of them in a contrast of at least 4.5:1.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/file_type_dialog.h"
#include "app/start_arguments.h"
#include "image/file_info.h"
#include "ops/convert.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "platform/vga.h"
#include "support/picture_files.h"
#include "support/test_session.h"
#include "ui/main_screen.h"

namespace zv {
namespace {

// The contrast ratio of two colours by their relative luminance, as the usual
// guidelines for legible text measure it.
double Contrast(Rgb8 a, Rgb8 b) {
    // Relative luminance runs from 0 for black to 1 for white. Each channel is first turned from
    // its sRGB value into linear light, with a straight line for the darkest values, and then
    // weighted; the three weights add up to 1.
    auto luminance = [](Rgb8 c) {
        auto linear = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    // Putting the lighter colour on top makes the order of the arguments irrelevant. White on
    // black gives 1.05 / 0.05 = 21, equal colours give 1, and the 0.05 keeps black from causing a
    // division by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ReadableColours, EveryDialogKeepsItsLayoutAndReadsAtLeast4Point5To1) {
    struct Case {
        const char* dialog;
        std::function<void(test::TestSession&)> run;
    };
    const Case kCases[] = {
        {"File Type", [](test::TestSession& t) { ChooseFileType(t.s); }},
        {"Save File Type", [](test::TestSession& t) { ChooseSaveType(t.s); }},
        {"file information",
         [](test::TestSession& t) {
             t.s.browser.currentName = "PIC.BMP";
             ShowFileInfo(t.s);
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.dialog);
        // Each scheme gets a session of its own, with the colours set before anything is drawn,
        // and the same keys. The screen is returned by value because the session ends with the
        // call.
        auto screenIn = [&](ColourScheme scheme) {
            test::TestSession t;
            t.machine.colours = scheme;
            t.WriteFile("PIC.BMP", test::BmpBytes(test::MakePicture(4, 2, [](int x, int) { return x; })));
            DrawMainScreen(t.s);
            t.display.AddKeys({key::Down, key::Enter});
            c.run(t);
            return t.machine.text;
        };
        const TextScreen standard = screenIn(ColourScheme::Standard);
        const TextScreen readable = screenIn(ColourScheme::Readable);
        // Counts the cells of low contrast so that the first three are reported, not hundreds of
        // them.
        int poor = 0;
        for (std::size_t i = 0; i < standard.cells.size(); ++i) {
            const Cell &was = standard.cells[i], &is = readable.cells[i];
            ASSERT_EQ(was.ch, is.ch) << "cell " << i;
            ASSERT_EQ(was.bg, is.bg) << "cell " << i;
            // The dialog cells are recognised on the standard screen: background 11 is the box,
            // and 0 on 7 is the highlighted bar. Characters and backgrounds must agree everywhere,
            // so the schemes may differ in the foreground of these cells alone.
            const bool dialog = was.bg == 11 || (was.fg == 0 && was.bg == 7);
            if (!dialog) {
                EXPECT_EQ(was.fg, is.fg) << "cell " << i << " outside the dialogs";
            } else if (Contrast(StandardColour(is.fg), StandardColour(is.bg)) < 4.5 && poor++ < 3) {
                ADD_FAILURE() << "cell " << i << ": " << int(is.fg) << " on " << int(is.bg);
            }
        }
        // The standard colours are the original's, which do not read so.
        EXPECT_LT(Contrast(StandardColour(14), StandardColour(11)), 1.2);
    }
}

TEST(StartOptions, TakeTheDisplayAndTheColoursFromArgumentsOrTheEnvironment) {
    struct Case {
        std::vector<std::string> args;
        // A null pointer stands for an unset variable and "" for one that is set but empty; both
        // leave the standard colours.
        const char* variable;
        bool valid;
        std::string display;
        ColourScheme colours;
    };
    const Case kCases[] = {
        {{}, nullptr, true, "", ColourScheme::Standard},
        {{"--colours", "readable"}, nullptr, true, "", ColourScheme::Readable},
        {{"--window", "--colours=readable"}, nullptr, true, "--window", ColourScheme::Readable},
        {{}, "readable", true, "", ColourScheme::Readable},
        {{"--terminal"}, "", true, "--terminal", ColourScheme::Standard},
        {{"--colours", "standard"}, "readable", true, "", ColourScheme::Standard},  // the argument wins
        {{"--colours", "pink"}, nullptr, false, "", ColourScheme::Standard},
        {{}, "pink", false, "", ColourScheme::Standard},
        {{"--colours"}, nullptr, false, "", ColourScheme::Standard},
        {{"--window", "--terminal"}, nullptr, false, "", ColourScheme::Standard},
        {{"--bold"}, nullptr, false, "", ColourScheme::Standard},
    };
    for (const Case& c : kCases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown + (c.variable ? std::string("ZORVANE_COLOURS=") + c.variable : ""));
        const StartArguments o = ReadStartArguments(c.args, c.variable);
        ASSERT_EQ(o.error.empty(), c.valid) << o.error;
        // After an error the display and colours are not compared, so their values in the invalid
        // cases are mere fillers.
        if (!o.error.empty()) continue;
        EXPECT_EQ(o.display, c.display);
        EXPECT_EQ(o.colours, c.colours);
    }
}

}  // namespace
}  // namespace zv
