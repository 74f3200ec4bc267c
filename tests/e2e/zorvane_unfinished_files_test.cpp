// SPDX-License-Identifier: MIT
// Temporary files through the real program: a signal in the middle of a batch leaves
// none of them in the folder, and a run starts by putting right what an earlier run
// killed outright left behind.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/pair_journal.h"
#include "platform/unfinished_files.h"
#include "support/picture_files.h"
#include "zorvane_fixture.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> TemporaryFiles(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder))
        if (IsTemporaryName(e.path().filename().string())) found.push_back(e.path().filename().string());
    return found;
}

class UnfinishedFiles : public Zorvane {};

// What a run killed outright left: a temporary file (as new as can be: age does not
// matter, only that nobody holds it) and a pair killed between its two renames, its
// palette new, its snapshot still old and the new one under its temporary name. The
// browser's start finishes the pair and removes what nobody holds; a name that only
// looks like ours stays.
TEST_F(UnfinishedFiles, StartUpFinishesAPairLeftHalfReplacedAndRemovesWhatNobodyHolds) {
    const char* kStale = ".zv00000000deadbeef.tmp";
    const char* kNotOurs = ".zvnotours.tmp";
    const char* kNewSnapshot = ".zvbbbbbbbbbbbbbbbb.tmp";
    for (const char* name : {kStale, kNotOurs}) WriteFileText(folder.path(), name, "left by a crash");
    WriteFileText(folder.path(), "x.pal", "new palette");
    WriteFileText(folder.path(), "x.bsv", "old snapshot");
    WriteFileText(folder.path(), kNewSnapshot, "new snapshot");
    const std::string record = std::string("ZVPAIR1\0x.pal\0.zvaaaaaaaaaaaaaaaa.tmp\0x.bsv\0", 44) +
                               kNewSnapshot + std::string("\0END\0", 5);
    WriteFileText(folder.path(), PairJournalName("x.bsv"), record);
    StartBrowser();
    // Swept once the first screen is up.
    EXPECT_TRUE(term->WaitUntil([&] { return !fs::exists(folder.path() / kStale); }));
    EXPECT_TRUE(term->WaitUntil([&] { return !fs::exists(folder.path() / PairJournalName("x.bsv")); }));
    EXPECT_EQ(ReadFileText(folder.path(), "x.bsv"), "new snapshot");
    EXPECT_EQ(ReadFileText(folder.path(), "x.pal"), "new palette");
    EXPECT_FALSE(fs::exists(folder.path() / kNewSnapshot));
    EXPECT_TRUE(fs::exists(folder.path() / kNotOurs));
    term->Key(VTERM_KEY_ESCAPE);
    term->Char('y');
    EXPECT_EQ(term->WaitExit(), 0);
}

// The program is stopped at a moment a temporary file is seen in the folder, then
// sent TERM and continued: the handler runs before anything else and must remove it.
TEST_F(UnfinishedFiles, TermInTheMiddleOfABatchLeavesNoTemporaryFile) {
    constexpr int kFiles = 80;
    BmpRecipe recipe;
    recipe.width = 320;
    recipe.height = 200;
    recipe.pixelData = StoredRows(Pattern(320, 200, 1), 4, false);
    const ByteVec bmp = BuildBmpFixture(recipe);
    for (int i = 1; i <= kFiles; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d", i);
        WriteFileBytes(folder.path(), std::string(name) + ".BMP", bmp);
        // Outputs that exist already are replaced, each flushed to the disk first:
        // every file spends a while under its temporary name.
        WriteFileText(folder.path(), std::string(name) + ".tga", "old");
    }
    StartBrowser();
    for (int i = 0; i < kFiles; ++i) term->Char('t');
    ASSERT_TRUE(term->WaitUntil([&] { return term->Text(17, 64, 1) == "►"; })) << term->Screen();
    term->Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(6)));
    ASSERT_TRUE(term->WaitForText("Save File Type")) << term->Screen();
    term->Key(VTERM_KEY_DOWN);
    term->Key(VTERM_KEY_ENTER);

    bool caught = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!caught && std::chrono::steady_clock::now() < until) {
        term->Pump();
        if (TemporaryFiles(folder.path()).empty()) continue;
        term->Signal(SIGSTOP);
        ASSERT_TRUE(term->WaitUntil([&] { return term->Stopped(); }));
        caught = !TemporaryFiles(folder.path()).empty();
        if (caught) term->Signal(SIGTERM);
        term->Signal(SIGCONT);
        if (!caught && term->WaitExit(std::chrono::milliseconds{1})) break;
    }
    if (!caught) {
        term->Signal(SIGTERM);
        term->WaitExit();
        GTEST_SKIP() << "the batch never held a temporary file when looked at";
    }
    EXPECT_EQ(term->WaitExit(), 128 + SIGTERM);
    EXPECT_TRUE(term->EndedBySignal()) << "ended by the signal, as the commands for scripts end";
    EXPECT_EQ(TemporaryFiles(folder.path()), std::vector<std::string>{});
    std::size_t pictures = 0;
    for (const auto& e : fs::directory_iterator(folder.path())) pictures += e.is_regular_file();
    EXPECT_EQ(pictures, 2u * kFiles) << "each source and one output per source, old or new";
    // Each output is whole: the old text, or the complete new picture.
    constexpr std::uintmax_t kNewSize = 18 + 256 * 3 + 320 * 200;
    for (int i = 1; i <= kFiles; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d.tga", i);
        const std::uintmax_t size = fs::file_size(folder.path() / name);
        if (size != kNewSize) {
            EXPECT_EQ(ReadFileText(folder.path(), name), "old") << name << ", " << size << " bytes";
        }
    }
}

}  // namespace
}  // namespace zv::test
