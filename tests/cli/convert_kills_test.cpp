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

// Every call of the write path failing in turn, with each of the errors a disk gives,
// over new outputs, existing outputs and snapshot pairs: the sources stay as they were,
// each output is wholly old or wholly new (a pair both old or both new), a run that
// says it succeeded wrote every output, and the next start leaves no file of ours.
TEST(ConvertKills, EveryFailingCallLeavesOutputsOldOrNewAndIsNeverASuccess) {
    if (!HaveStrace()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";
    struct Scenario {
        const char* what;
        const char* target;
        std::vector<std::string> outputs;  // in the order of their sources, pairs by their .bsv
        bool existing;
    };
    const Scenario kScenarios[] = {
        {"new outputs", "tga", {"A.tga", "B.tga"}, false},
        {"existing outputs", "tga", {"A.tga", "B.tga"}, true},
        {"snapshot pairs", "bsv", {"A.bsv", "B.bsv"}, true},
    };
    const char* const kCalls[] = {"pwrite64", "fsync", "rename",    "link",
                                  "linkat",   "flock", "ftruncate", "unlink"};
    const char* const kErrors[] = {"ENOSPC", "EIO", "EINTR"};
    const ByteVec sources[] = {BmpBytes(Pattern(16, 10, 7)), BmpBytes(Pattern(11, 6, 3))};
    auto companion = [](const std::string& name) { return name.substr(0, name.size() - 4) + ".pal"; };
    int failures = 0;
    for (const Scenario& sc : kScenarios) {
        const bool pairs = std::string(sc.target) == "bsv";
        // What a run without faults writes.
        std::vector<ByteVec> fresh, freshPal;
        {
            TempFolder reference;
            WriteFileBytes(reference.path(), "A.BMP", sources[0]);
            WriteFileBytes(reference.path(), "B.BMP", sources[1]);
            ASSERT_EQ(
                RunZorvane(reference.path(), {"convert", "--to", sc.target, "A.BMP", "B.BMP"}).exitStatus, 0);
            for (const std::string& out : sc.outputs) {
                fresh.push_back(ReadFileBytes(reference.path(), out));
                if (pairs) freshPal.push_back(ReadFileBytes(reference.path(), companion(out)));
            }
        }
        for (const char* call : kCalls) {
            for (const char* error : kErrors) {
                for (int when = 1; when <= 3; ++when) {
                    const std::string step =
                        std::string(call) + ":error=" + error + ":when=" + std::to_string(when);
                    SCOPED_TRACE(std::string(sc.what) + ", " + step);
                    TempFolder folder;
                    WriteFileBytes(folder.path(), "A.BMP", sources[0]);
                    WriteFileBytes(folder.path(), "B.BMP", sources[1]);
                    for (const std::string& out : sc.outputs) {
                        if (!sc.existing) continue;
                        WriteFileText(folder.path(), out, "old " + out);
                        if (pairs) WriteFileText(folder.path(), companion(out), "old " + out);
                    }
                    const ProgramRun run =
                        RunZorvaneTraced(folder.path(), {"-o", "/dev/null", "-e", "inject=" + step},
                                         {"convert", "--to", sc.target, "A.BMP", "B.BMP"});
                    RunZorvane(folder.path(), {"info", "A.BMP"});  // the next start
                    EXPECT_EQ(ReadFileBytes(folder.path(), "A.BMP"), sources[0]);
                    EXPECT_EQ(ReadFileBytes(folder.path(), "B.BMP"), sources[1]);
                    bool allNew = true;
                    for (std::size_t i = 0; i < sc.outputs.size(); ++i) {
                        const std::string& out = sc.outputs[i];
                        const bool present = fs::exists(folder.path() / out);
                        const ByteVec now = present ? ReadFileBytes(folder.path(), out) : ByteVec{};
                        const std::string oldText = "old " + out;
                        const ByteVec old = sc.existing ? ByteVec(oldText.begin(), oldText.end()) : ByteVec{};
                        const bool isNew = present && now == fresh[i];
                        EXPECT_TRUE(isNew || now == old) << out << " is neither old nor new";
                        if (pairs) {
                            const ByteVec pal = ReadFileBytes(folder.path(), companion(out));
                            EXPECT_EQ(pal, isNew ? freshPal[i] : old) << out << "'s pair is mixed";
                        }
                        allNew = allNew && isNew;
                    }
                    if (run.exitStatus == 0) {
                        EXPECT_TRUE(allNew) << "reported a success";
                    } else {
                        ++failures;
                    }
                    EXPECT_EQ(Leftovers(folder.path()), std::vector<std::string>{});
                }
            }
        }
    }
    EXPECT_GT(failures, 30) << "the faults must reach the write path";
}

// Each error the system gives is told in its own words: an I/O error on a sync is not
// a full disk, a read-only file system says so, and so does a name made too long by
// the gray copy's prefix.
TEST(ConvertKills, EachErrorIsToldInItsOwnWords) {
    if (!HaveStrace()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";
    struct Case {
        const char* inject;
        const char* words;
    };
    const Case kCases[] = {
        {"fsync:error=EIO", "Device I/O error"},      {"fsync:error=ENOSPC", "Disk full"},
        {"pwrite64:error=EDQUOT", "Disk full"},       {"rename:error=EROFS", "Read-only file system"},
        {"rename:error=EACCES", "Permission denied"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.inject);
        TempFolder folder;
        WriteFileBytes(folder.path(), "A.BMP", BmpBytes(Pattern(16, 10, 7)));
        WriteFileText(folder.path(), "A.tga", "old");  // a replace: synced, then renamed
        const ProgramRun run =
            RunZorvaneTraced(folder.path(), {"-o", "/dev/null", "-e", std::string("inject=") + c.inject},
                             {"convert", "--to", "tga", "A.BMP"});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, std::string("zorvane: A.BMP: ") + c.words + ": A.tga\n");
        EXPECT_EQ(ReadFileText(folder.path(), "A.tga"), "old");
    }
    TempFolder folder;
    const std::string base(251, 'n');  // base + ".bmp" is the longest name; "g_" makes it too long
    WriteFileBytes(folder.path(), base + ".bmp", BmpBytes(Pattern(16, 10, 7)));
    const ProgramRun run = RunZorvane(folder.path(), {"convert", "--to", "bmp", "--gray", base + ".bmp"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "zorvane: " + base + ".bmp: Name too long: g_" + base + ".bmp\n");
    EXPECT_EQ(Leftovers(folder.path()), std::vector<std::string>{});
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
