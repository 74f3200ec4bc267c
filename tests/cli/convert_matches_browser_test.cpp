// SPDX-License-Identifier: MIT
// `zorvane convert` writes byte for byte what the browser's F6, F7 and F8 write for
// the same files: the real program in one folder, the browser's commands on a
// headless session in another, over a table of sources, targets and options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ops/convert.h"
#include "ops/gray_scale.h"
#include "ops/scale.h"
#include "platform/keys.h"
#include "run_zorvane.h"
#include "support/picture_files.h"
#include "support/test_session.h"
#include "ui/file_page.h"

namespace zv::test {
namespace {

struct SourceFile {
    std::string name;
    ByteVec bytes;
};

// A pattern with the pictures' palette, whose every entry differs in all three
// components, so that a lost or gray palette shows.
Picture Painted(int w, int h, int salt) {
    Picture p = Pattern(w, h, salt);
    p.palette = PicturePalette();
    return p;
}

// Colours 0-15 only: a TGA of it is shown, and grabbed, in the 16-colour mode.
Picture SixteenColours(int w, int h) {
    Picture p = Painted(w, h, 3);
    for (std::uint8_t& v : p.pixels) v &= 0x0F;
    return p;
}

// A 256-colour snapshot pair: the grab's words (8 x width, height) and pixels, and
// the palette file of colour mode 1 with the pictures' palette.
std::vector<SourceFile> SnapshotPair(const std::string& base, const Picture& p) {
    ByteVec grab;
    Put16(grab, static_cast<std::uint32_t>(8 * p.width));
    Put16(grab, static_cast<std::uint32_t>(p.height));
    grab.insert(grab.end(), p.pixels.begin(), p.pixels.end());
    const std::string pal = MakePal(1);
    return {{base + ".bsv", MakeBsv(grab)}, {base + ".pal", ByteVec(pal.begin(), pal.end())}};
}

// What the browser does, as a user does it: a command on a file of a list type.
enum class Command { F6, F7, F8 };
struct BrowserStep {
    Command command;
    std::string name;         // the file under the cursor
    std::string listType;     // the list it is shown in
    std::string target = "";  // F6: the type chosen in the dialog
    int step = 1;             // F8: the step of the percentage chosen
};

std::vector<std::string> DialogKeys(const std::string& target) {
    if (target == "BMP") return {key::Enter};
    if (target == "TGA") return {key::Down, key::Enter};
    return {key::Down, key::Down, key::Enter};
}

// The prompt opens at 25 %; Up doubles it, Down halves it.
std::vector<std::string> PercentKeys(int step) {
    switch (step) {
        case 1:
            return {key::Up, key::Up, key::Enter};
        case 2:
            return {key::Up, key::Enter};
        case 8:
            return {key::Down, key::Enter};
        case 16:
            return {key::Down, key::Down, key::Enter};
        default:
            return {key::Enter};
    }
}

void RunBrowserStep(TestSession& t, const BrowserStep& step) {
    BrowserState& b = t.s.browser;
    b.fileType = step.listType;
    b.currentName = step.name;
    b.taggedCount = 0;
    auto keys = [&](const std::vector<std::string>& list) {
        for (const std::string& k : list) t.display.AddKey(k);
    };
    switch (step.command) {
        case Command::F6:
            keys(DialogKeys(step.target));
            ConvertCommand(t.s);
            break;
        case Command::F7:
            GrayScaleCommand(t.s);
            break;
        case Command::F8:
            keys(PercentKeys(step.step));
            ScaleCommand(t.s);
            break;
    }
    ASSERT_EQ(t.display.pendingKeys(), 0u) << "the browser did not take every key";
}

// The snapshot pair of the 16-colour mode, as F6 writes it from a 16-colour TGA.
std::vector<SourceFile> SixteenColourSnapshot(const std::string& base, int w, int h) {
    TestSession t;
    t.WriteFile(base + ".TGA", TgaBytes(SixteenColours(w, h)));
    RunBrowserStep(t, {Command::F6, base + ".TGA", "TGA", "BSV"});
    return {{base + ".bsv", t.ReadFile(base + ".bsv")}, {base + ".pal", t.ReadFile(base + ".pal")}};
}

struct Case {
    const char* what;
    std::vector<SourceFile> sources;
    std::vector<std::string> arguments;  // after "convert"
    std::vector<BrowserStep> steps;
    std::vector<std::string> outputs;
    // What the browser's steps start from, when not the same sources. The program
    // converts a snapshot at its own size, while the browser's F6 passes it through
    // the crop editor, whose Enter at once keeps the whole 320 x 200 area; so a
    // snapshot's outputs are compared with those the browser writes from a TGA of the
    // same picture.
    std::vector<SourceFile> browserSources = {};
};

std::vector<Case> Cases() {
    const SourceFile bmp{"PIC.BMP", BmpBytes(Painted(37, 11, 5))};
    const SourceFile wide{"Wide one.bmp", BmpBytes(Painted(320, 200, 1))};
    const SourceFile tga{"PIC.TGA", TgaBytes(Painted(50, 30, 9))};
    const SourceFile low{"LOW.TGA", TgaBytes(SixteenColours(61, 23))};
    const auto snap = SnapshotPair("SNAP", Painted(100, 50, 7));
    const SourceFile snapTwin{"SNAP.TGA", TgaBytes(Painted(100, 50, 7))};
    const auto snap16 = SixteenColourSnapshot("S16", 45, 20);
    const SourceFile snap16Twin{"S16.TGA", TgaBytes(SixteenColours(45, 20))};
    return {
        {"BMP to TGA", {bmp}, {"--to", "tga"}, {{Command::F6, "PIC.BMP", "BMP", "TGA"}}, {"PIC.tga"}},
        {"TGA to BMP", {tga}, {"--to", "bmp"}, {{Command::F6, "PIC.TGA", "TGA", "BMP"}}, {"PIC.bmp"}},
        {"BMP to BMP rewrites the source",
         {bmp},
         {"--to", "bmp"},
         {{Command::F6, "PIC.BMP", "BMP", "BMP"}},
         {"PIC.BMP"}},
        {"320 x 200 BMP to BSV",
         {wide},
         {"--to", "bsv"},
         {{Command::F6, "Wide one.bmp", "BMP", "BSV"}},
         {"Wide one.bsv", "Wide one.pal"}},
        {"16-colour TGA to BSV",
         {low},
         {"--to", "bsv"},
         {{Command::F6, "LOW.TGA", "TGA", "BSV"}},
         {"LOW.bsv", "LOW.pal"}},
        {"snapshot to BMP, whole",
         snap,
         {"--to", "bmp"},
         {{Command::F6, "SNAP.TGA", "TGA", "BMP"}},
         {"SNAP.bmp"},
         {snapTwin}},
        {"16-colour snapshot to BMP, whole",
         snap16,
         {"--to", "bmp"},
         {{Command::F6, "S16.TGA", "TGA", "BMP"}},
         {"S16.bmp"},
         {snap16Twin}},
        {"snapshot to snapshot",
         snap,
         {"--to", "bsv"},
         {{Command::F6, "SNAP.TGA", "TGA", "BSV"}},
         {"SNAP.bsv", "SNAP.pal"},
         {snapTwin}},
        {"16-colour snapshot to snapshot",
         snap16,
         {"--to", "bsv"},
         {{Command::F6, "S16.TGA", "TGA", "BSV"}},
         {"S16.bsv", "S16.pal"},
         {snap16Twin}},
        {"gray and reduced snapshot",
         snap,
         {"--to", "tga", "--gray", "--scale", "4"},
         {{Command::F7, "SNAP.TGA", "TGA"}, {Command::F8, "g_SNAP.tga", "TGA", "", 4}},
         {"s_g_SNAP.tga"},
         {snapTwin}},
        {"gray BMP", {bmp}, {"--to", "bmp", "--gray"}, {{Command::F7, "PIC.BMP", "BMP"}}, {"g_PIC.bmp"}},
        {"gray TGA", {tga}, {"--to", "tga", "--gray"}, {{Command::F7, "PIC.TGA", "TGA"}}, {"g_PIC.tga"}},
        {"TGA at 25 %",
         {tga},
         {"--to", "tga", "--scale", "4"},
         {{Command::F8, "PIC.TGA", "TGA", "", 4}},
         {"s_PIC.tga"}},
        {"320 x 200 BMP at 6.25 %",
         {wide},
         {"--to", "bmp", "--scale", "16"},
         {{Command::F8, "Wide one.bmp", "BMP", "", 16}},
         {"s_Wide one.bmp"}},
        {"BMP at 100 %",
         {bmp},
         {"--to", "bmp", "--scale=1"},
         {{Command::F8, "PIC.BMP", "BMP", "", 1}},
         {"s_PIC.bmp"}},
        {"gray, then half size: F8 on F7's copy",
         {bmp},
         {"--gray", "--scale", "2", "--to", "bmp"},
         {{Command::F7, "PIC.BMP", "BMP"}, {Command::F8, "g_PIC.bmp", "BMP", "", 2}},
         {"s_g_PIC.bmp"}},
        {"gray TGA as BMP: F6 on F7's copy",
         {tga},
         {"--to", "bmp", "--gray"},
         {{Command::F7, "PIC.TGA", "TGA"}, {Command::F6, "g_PIC.tga", "TGA", "BMP"}},
         {"g_PIC.bmp"}},
        {"reduced BMP as a snapshot: F6 on F8's copy",
         {bmp},
         {"--scale", "8", "--to", "bsv"},
         {{Command::F8, "PIC.BMP", "BMP", "", 8}, {Command::F6, "s_PIC.bmp", "BMP", "BSV"}},
         {"s_PIC.bsv", "s_PIC.pal"}},
    };
}

TEST(ConvertCommand, WritesWhatTheBrowsersCommandsWrite) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        TempFolder cli;
        TestSession browser;
        std::vector<std::string> arguments{"convert"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        for (const SourceFile& f : c.browserSources.empty() ? c.sources : c.browserSources) {
            browser.WriteFile(f.name, f.bytes);
        }
        for (const SourceFile& f : c.sources) {
            WriteFileBytes(cli.path(), f.name, f.bytes);
            // Only the first file of a pair is named; a snapshot's ".pal" comes with it.
            if (f.name.ends_with(".pal")) continue;
            arguments.push_back(f.name);
        }
        const ProgramRun run = RunZorvane(cli.path(), arguments);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.err, "");
        for (const BrowserStep& step : c.steps) RunBrowserStep(browser, step);

        for (const std::string& name : c.outputs) {
            ASSERT_TRUE(std::filesystem::exists(cli.path() / name)) << name;
            EXPECT_EQ(ReadFileBytes(cli.path(), name), browser.ReadFile(name)) << name;
        }
        // The browser's extra files are its intermediate copies; the program leaves
        // nothing but its outputs (no temporary file) beside the sources.
        std::vector<std::string> expected;
        for (const SourceFile& f : c.sources) expected.push_back(f.name);
        for (const std::string& name : c.outputs) expected.push_back(name);
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(FolderEntries(cli.path()), expected);
    }
}

// Pairs of names that differ only in letter case get outputs that differ only in
// letter case; the browser's batch writes both, and so does the program, though the
// pair's two files go to different workers' queues (eight of them, whatever the
// machine). Snapshot pairs, two files each,
// show a pair's outputs crossed (a.bsv with A.pal) as well as one lost.
TEST(ConvertCommand, NamesDifferingOnlyInCaseGetTheOutputsTheBrowsersBatchGives) {
    TempFolder cli;
    TestSession browser;
    std::vector<std::string> arguments{"convert", "--to", "bsv", "-j", "8"};
    for (int i = 0; i < 24; ++i) {
        for (const std::string& name : {"F" + std::to_string(i) + ".BMP", "f" + std::to_string(i) + ".bmp"}) {
            const ByteVec bytes = BmpBytes(Painted(10 + i + (name[0] == 'f' ? 30 : 0), 7, i));
            WriteFileBytes(cli.path(), name, bytes);
            browser.WriteFile(name, bytes);
            arguments.push_back(name);
        }
    }
    const ProgramRun run = RunZorvane(cli.path(), arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.err;

    BrowserState& b = browser.s.browser;
    b.fileType = "BMP";
    SearchFiles(browser.s, "bmp");
    for (int slot = 1; slot <= 48; ++slot) TagAt(b, 1, slot) = 1;
    b.taggedCount = 48;
    for (const std::string& k : DialogKeys("BSV")) browser.display.AddKey(k);
    ConvertCommand(browser.s);

    ASSERT_EQ(FolderEntries(cli.path()), browser.Entries());
    for (const std::string& name : browser.Entries()) {
        EXPECT_EQ(ReadFileBytes(cli.path(), name), browser.ReadFile(name)) << name;
    }
}

}  // namespace
}  // namespace zv::test
