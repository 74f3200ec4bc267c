// SPDX-License-Identifier: MIT
// `zorvane convert` killed outright (SIGKILL, which nothing can catch) at every step of
// a snapshot pair's replace, and the next run in the folder: the pair is both old or
// both new, never one of each, the source is untouched and no file of ours is left.
// Also what a replace syncs, and two processes writing the same pairs at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/unfinished_files.h"
#include "run_zorvane.h"
#include "support/picture_files.h"
#include "support/test_session.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

struct Pair {
    ByteVec bsv, pal;
    bool operator==(const Pair&) const = default;
};

Pair ReadPair(const fs::path& folder, const std::string& base) {
    Pair p;
    if (fs::exists(folder / (base + ".bsv"))) p.bsv = ReadFileBytes(folder, base + ".bsv");
    if (fs::exists(folder / (base + ".pal"))) p.pal = ReadFileBytes(folder, base + ".pal");
    return p;
}

std::vector<std::string> Leftovers(const fs::path& folder) {
    std::vector<std::string> found;
    for (const std::string& name : FolderEntries(folder))
        if (IsLeftoverName(name)) found.push_back(name);
    return found;
}

// What converting the picture gives, made once in a folder of its own.
Pair NewPair(const ByteVec& source) {
    TempFolder folder;
    WriteFileBytes(folder.path(), "x.bmp", source);
    const ProgramRun run = RunZorvane(folder.path(), {"convert", "--to", "bsv", "x.bmp"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return ReadPair(folder.path(), "x");
}

TEST(ConvertKills, AKillAtAnyStepOfAPairReplaceLeavesThePairOldOrNewAfterTheNextStart) {
    if (!HaveStrace()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";
    const ByteVec source = BmpBytes(Pattern(16, 10, 7));
    const Pair fresh = NewPair(source);
    // The old pair: another picture's with another palette, so old and new differ in
    // both files.
    Picture other = Pattern(9, 5, 2);
    other.palette = PicturePalette();
    const Pair old = NewPair(BmpBytes(other));
    ASSERT_NE(fresh.bsv, old.bsv);
    ASSERT_NE(fresh.pal, old.pal);

    // Every call a pair's replace makes, at each of its first occurrences: the writes
    // and syncs of the two files and the journal, the journal's lock, the link that
    // keeps the old palette, the two renames, the closes and the removals after them.
    const char* const kCalls[] = {"pwrite64", "fsync", "flock", "link", "rename", "unlink", "close"};
    int kills = 0;
    for (bool replacing : {true, false}) {
        for (const char* call : kCalls) {
            for (int when = 1; when <= 4; ++when) {
                const std::string step = std::string(call) + ":when=" + std::to_string(when);
                SCOPED_TRACE((replacing ? "replacing, " : "new, ") + step);
                TempFolder folder;
                WriteFileBytes(folder.path(), "x.bmp", source);
                if (replacing) {
                    WriteFileBytes(folder.path(), "x.bsv", old.bsv);
                    WriteFileBytes(folder.path(), "x.pal", old.pal);
                }
                const ProgramRun killed = RunZorvaneTraced(
                    folder.path(), {"-o", "/dev/null", "-e", "inject=" + step + ":signal=KILL"},
                    {"convert", "--to", "bsv", "x.bmp"});
                if (killed.signal == SIGKILL) ++kills;
                // The next start in the folder puts right what the killed run left.
                const ProgramRun next = RunZorvane(folder.path(), {"info", "x.bmp"});
                EXPECT_EQ(next.exitStatus, 0) << next.err;
                const Pair now = ReadPair(folder.path(), "x");
                EXPECT_TRUE(now == fresh || now == (replacing ? old : Pair{}))
                    << "mixed: bsv " << (now.bsv == fresh.bsv ? "new" : "old") << ", pal "
                    << (now.pal == fresh.pal ? "new" : "old");
                EXPECT_EQ(ReadFileBytes(folder.path(), "x.bmp"), source);
                EXPECT_EQ(Leftovers(folder.path()), std::vector<std::string>{});
            }
        }
    }
    EXPECT_GT(kills, 20) << "the kills must land inside the replace";
}

// A replace is synced before its rename makes it the only copy; a new file is not.
TEST(ConvertKills, AReplaceIsSyncedBeforeItsRenameANewFileIsNot) {
    if (!HaveStrace()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";
    TempFolder folder;
    WriteFileBytes(folder.path(), "x.bmp", BmpBytes(Pattern(16, 10, 7)));
    const fs::path trace = folder.path() / "trace";
    auto syncsBeforeRename = [&] {
        const ProgramRun run = RunZorvaneTraced(
            folder.path(), {"-o", trace.string(), "-e", "trace=fsync,fdatasync,rename,renameat2"},
            {"convert", "--to", "tga", "x.bmp"});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        std::ifstream in(trace);
        int syncs = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.find("rename") != std::string::npos && line.find("x.tga") != std::string::npos)
                return syncs;
            if (line.find("sync(") != std::string::npos) ++syncs;
        }
        return syncs;
    };
    EXPECT_EQ(syncsBeforeRename(), 0) << "a new output";
    EXPECT_EQ(syncsBeforeRename(), 1) << "replacing the output of the first run";
}

// Two processes replacing one pair at once take turns: the first is slowed at each
// rename, and the second starts once the first's journal shows it is replacing. The
// pair ends wholly the second's, never one file of each.
TEST(ConvertKills, TwoProcessesReplacingOnePairNeverMixIt) {
    if (!HaveStrace()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";
    TempFolder folder;
    for (const char* sub : {"a", "b", "o"}) fs::create_directories(folder.path() / sub);
    Picture second = Pattern(9, 5, 2);
    second.palette = PicturePalette();
    WriteFileBytes(folder.path() / "a", "x.bmp", BmpBytes(Pattern(16, 10, 7)));
    WriteFileBytes(folder.path() / "b", "x.bmp", BmpBytes(second));
    const Pair expected = NewPair(BmpBytes(second));

    const pid_t slow = fork();
    ASSERT_GE(slow, 0);
    if (slow == 0) {
        const ProgramRun run =
            RunZorvaneTraced(folder.path(), {"-o", "/dev/null", "-e", "inject=rename:delay_exit=300000"},
                             {"convert", "--to", "bsv", "--out", "o", "a/x.bmp"});
        _exit(run.exitStatus);
    }
    auto replacing = [&] {
        for (const std::string& name : FolderEntries(folder.path() / "o"))
            if (name.ends_with(".pair")) return true;
        return false;
    };
    bool seen = false;
    for (int i = 0; i < 20000 && !(seen = replacing()); ++i) ::usleep(500);
    const ProgramRun fast = RunZorvane(folder.path(), {"convert", "--to", "bsv", "--out", "o", "b/x.bmp"});
    int status = 0;
    ::waitpid(slow, &status, 0);
    ASSERT_TRUE(seen) << "the first process never replaced the pair";
    EXPECT_EQ(fast.exitStatus, 0) << fast.err;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(ReadPair(folder.path() / "o", "x") == expected);
    EXPECT_EQ(Leftovers(folder.path() / "o"), std::vector<std::string>{});
}

}  // namespace
}  // namespace zv::test
