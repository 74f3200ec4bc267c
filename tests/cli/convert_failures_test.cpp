// SPDX-License-Identifier: MIT
// What `zorvane convert` leaves when files fail or a signal ends it: the good outputs
// whole, one line per failure on standard error, exit status 1, and nothing partial
// (no temporary file, no half of a snapshot pair).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "run_zorvane.h"
#include "support/picture_files.h"
#include "support/small_disk.h"
#include "support/test_session.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// The lines of a text, in order.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

TEST(ConvertFailures, GoodFilesAreWrittenEachFailureIsListedAndNothingPartialIsLeft) {
    TempFolder folder;
    const ByteVec good = BmpBytes(Pattern(40, 30, 1));
    WriteFileBytes(folder.path(), "ONE.BMP", good);
    WriteFileBytes(folder.path(), "TWO.BMP", BmpBytes(Pattern(320, 200, 2)));
    // Damaged: the file ends inside its palette.
    WriteFileBytes(folder.path(), "CUT.BMP", ByteVec(good.begin(), good.begin() + 300));
    // Cannot be taken whole: a 16-colour snapshot wider than the 320 x 200 area.
    ByteVec grab;
    Put16(grab, 400);
    Put16(grab, 100);
    grab.resize(grab.size() + 100 * 4 * 50, 0x33);
    WriteFileBytes(folder.path(), "WIDE.bsv", MakeBsv(grab));
    WriteFileText(folder.path(), "WIDE.pal", MakePal(0));
    // Cannot be written: a folder stands where its output goes.
    WriteFileBytes(folder.path(), "BLOCKED.BMP", good);
    fs::create_directory(folder.path() / "BLOCKED.tga");

    const ProgramRun run = RunZorvane(folder.path(), {"convert", "--to", "tga", "ONE.BMP", "CUT.BMP",
                                                      "BLOCKED.BMP", "WIDE.bsv", "TWO.BMP"});

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    std::vector<std::string> failures = Lines(run.err);
    std::sort(failures.begin(), failures.end());
    ASSERT_EQ(failures.size(), 3u) << run.err;
    EXPECT_TRUE(failures[0].starts_with("zorvane: BLOCKED.BMP: ")) << failures[0];
    EXPECT_TRUE(failures[1].starts_with("zorvane: CUT.BMP: Unsupported File Format")) << failures[1];
    EXPECT_EQ(failures[2], "zorvane: WIDE.bsv: Unsupported File Format: 400 x 100 is larger than 320 x 200");
    EXPECT_EQ(FolderEntries(folder.path()),
              (std::vector<std::string>{"BLOCKED.BMP", "BLOCKED.tga", "CUT.BMP", "ONE.BMP", "ONE.tga",
                                        "TWO.BMP", "TWO.tga", "WIDE.bsv", "WIDE.pal"}));
    EXPECT_TRUE(fs::is_empty(folder.path() / "BLOCKED.tga"));
    // The outputs are whole: 18 header bytes, 768 of colour map, one byte a pixel.
    EXPECT_EQ(fs::file_size(folder.path() / "ONE.tga"), 786u + 40 * 30);
    EXPECT_EQ(fs::file_size(folder.path() / "TWO.tga"), 786u + 320 * 200);
}

// Over existing outputs, more of them than the file services sync in one group: an
// output that cannot be replaced fails its file alone, and every other is replaced.
TEST(ConvertFailures, OverExistingOutputsOneThatCannotBeReplacedFailsAloneAndTheOthersAreNew) {
    TempFolder folder;
    constexpr int kFiles = 150;
    std::vector<std::string> arguments{"convert", "--to", "tga"};
    const ByteVec picture = BmpBytes(Pattern(40, 30, 3));
    for (int i = 0; i < kFiles; ++i) {
        const std::string base = "R" + std::to_string(100 + i);
        WriteFileBytes(folder.path(), base + ".BMP", picture);
        WriteFileText(folder.path(), base + ".tga", "old");
        arguments.push_back(base + ".BMP");
    }
    fs::permissions(folder.path() / "R110.tga",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::remove(folder.path() / "R200.tga");
    fs::create_directories(folder.path() / "R200.tga" / "inside");

    const ProgramRun run = RunZorvane(folder.path(), arguments);

    EXPECT_EQ(run.exitStatus, 1);
    std::vector<std::string> failures = Lines(run.err);
    std::sort(failures.begin(), failures.end());
    EXPECT_EQ(failures, (std::vector<std::string>{"zorvane: R110.BMP: Permission denied: R110.tga",
                                                  "zorvane: R200.BMP: Path/File access error: R200.tga"}));
    EXPECT_EQ(ReadFileText(folder.path(), "R110.tga"), "old");
    EXPECT_TRUE(fs::is_directory(folder.path() / "R200.tga" / "inside"));
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "R" + std::to_string(100 + i) + ".tga";
        if (name == "R110.tga" || name == "R200.tga") continue;
        EXPECT_EQ(fs::file_size(folder.path() / name), 786u + 40 * 30) << name;
    }
    EXPECT_EQ(FolderEntries(folder.path()).size(), 2u * kFiles) << "a temporary file is left";
}

// Workers filling a small disk at once: each file is written whole or not at all.
TEST(ConvertFailures, AFullDiskFailsTheFilesThatDoNotFitAndLeavesTheOthersWhole) {
    TempFolder folder;
    SmallDisk disk(folder.path() / "out", "1m");
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    constexpr int kFiles = 40;  // 40 outputs of 64,786 bytes do not fit in 1 MiB
    std::vector<std::string> arguments{"convert", "--to", "tga", "--out", "out"};
    const ByteVec picture = BmpBytes(Pattern(320, 200, 6));
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "F" + std::to_string(10 + i) + ".BMP";
        WriteFileBytes(folder.path(), name, picture);
        arguments.push_back(name);
    }
    const ProgramRun run = RunZorvane(folder.path(), arguments);
    EXPECT_EQ(run.exitStatus, 1);
    const std::vector<std::string> failures = Lines(run.err);
    for (const std::string& line : failures)
        EXPECT_NE(line.find(": Disk full: F"), std::string::npos) << line;
    const std::vector<std::string> written = FolderEntries(disk.path());
    EXPECT_EQ(written.size() + failures.size(), static_cast<std::size_t>(kFiles));
    EXPECT_GT(written.size(), 0u);
    for (const std::string& name : written) {
        EXPECT_TRUE(name.ends_with(".tga")) << "left behind: " << name;
        EXPECT_EQ(fs::file_size(disk.path() / name), 786u + 320 * 200) << name;
    }
}

// Many files converted to snapshot pairs, the slowest target (each is drawn on the
// machine's screen and grabbed): a signal lands while workers are writing.
TEST(ConvertFailures, AnEndingSignalDuringAParallelConvertLeavesOnlyWholeOutputs) {
    constexpr int kFiles = 800;
    const ByteVec picture = BmpBytes(Pattern(320, 200, 4));
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        TempFolder folder;
        std::vector<std::string> arguments{"convert", "--to", "bsv"};
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = "P" + std::to_string(1000 + i) + ".BMP";
            WriteFileBytes(folder.path(), name, picture);
            arguments.push_back(name);
        }
        const pid_t pid = StartZorvane(folder.path(), arguments);
        // As soon as the first pair is in place, the others are under way.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(folder.path() / "P1000.pal") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        kill(pid, sig);
        const ProgramRun run = WaitForZorvane(pid);
        EXPECT_EQ(run.signal, sig) << "it ended with status " << run.exitStatus;

        int pairs = 0;
        for (const std::string& name : FolderEntries(folder.path())) {
            EXPECT_FALSE(name.starts_with(".")) << "left behind: " << name;
            if (!name.ends_with(".bsv")) continue;
            ++pairs;
            const std::string base = name.substr(0, name.size() - 4);
            EXPECT_EQ(fs::file_size(folder.path() / name), 7u + 4 + 320 * 200) << name;
            ASSERT_TRUE(fs::exists(folder.path() / (base + ".pal"))) << base;
            const std::string pal = ReadFileText(folder.path(), base + ".pal");
            EXPECT_EQ(std::count(pal.begin(), pal.end(), '\n'), 257) << base;
        }
        EXPECT_EQ(static_cast<int>(FolderEntries(folder.path()).size()), kFiles + 2 * pairs);
        EXPECT_LT(pairs, kFiles) << "the signal came after the last file";
    }
}

// Started to ignore hang-ups (under nohup), a convert carries on through one: every
// file is written and the run ends as it would have.
TEST(ConvertFailures, UnderNohupAHangUpDoesNotStopTheRun) {
    constexpr int kFiles = 400;
    const ByteVec picture = BmpBytes(Pattern(320, 200, 6));
    TempFolder folder;
    std::vector<std::string> arguments{"convert", "--to", "tga"};
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "H" + std::to_string(1000 + i) + ".BMP";
        WriteFileBytes(folder.path(), name, picture);
        arguments.push_back(name);
    }
    const pid_t pid = StartZorvaneUnder({"/usr/bin/nohup"}, folder.path(), arguments);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(folder.path() / "H1000.tga") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(pid, SIGHUP);
    const ProgramRun run = WaitForZorvane(pid);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(static_cast<int>(FolderEntries(folder.path()).size()), 2 * kFiles);
}

// The thread that waits for the ending signals is woken at the run's end; a wake that
// cannot be written (every write failing) must not leave the run waiting for ever.
TEST(ConvertFailures, ARunEndsWhenTheWakeOfItsSignalThreadCannotBeWritten) {
    if (!HaveStrace()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' own runtime writes too, and stops when every write fails";
#endif
    TempFolder folder;
    WriteFileBytes(folder.path(), "A.BMP", BmpBytes(Pattern(30, 20, 1)));
    const ProgramRun run =
        RunZorvaneTraced(folder.path(), {"-o", "/dev/null", "-e", "inject=write:error=EIO"},
                         {"convert", "--to", "tga", "A.BMP"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(fs::exists(folder.path() / "A.tga"));
}

// Over existing outputs, whose replaces wait in groups: a signal leaves each output
// old or new and no temporary file.
TEST(ConvertFailures, AnEndingSignalOverExistingOutputsLeavesEachOldOrNew) {
    constexpr int kFiles = 800;
    const ByteVec picture = BmpBytes(Pattern(320, 200, 5));
    constexpr std::uintmax_t kNewSize = 786u + 320 * 200;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        TempFolder folder;
        std::vector<std::string> arguments{"convert", "--to", "tga"};
        for (int i = 0; i < kFiles; ++i) {
            const std::string base = "P" + std::to_string(1000 + i);
            WriteFileBytes(folder.path(), base + ".BMP", picture);
            WriteFileText(folder.path(), base + ".tga", "old");
            arguments.push_back(base + ".BMP");
        }
        const pid_t pid = StartZorvane(folder.path(), arguments);
        // As soon as the first group is in place, others wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::error_code ec;
        while (fs::file_size(folder.path() / "P1000.tga", ec) != kNewSize &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        kill(pid, sig);
        const ProgramRun run = WaitForZorvane(pid);
        EXPECT_EQ(run.signal, sig) << "it ended with status " << run.exitStatus;

        int replaced = 0;
        for (const std::string& name : FolderEntries(folder.path())) {
            EXPECT_FALSE(name.starts_with(".")) << "left behind: " << name;
            if (!name.ends_with(".tga")) continue;
            const std::uintmax_t size = fs::file_size(folder.path() / name);
            if (size == kNewSize)
                ++replaced;
            else
                EXPECT_EQ(ReadFileText(folder.path(), name), "old") << name;
        }
        EXPECT_EQ(static_cast<int>(FolderEntries(folder.path()).size()), 2 * kFiles);
        EXPECT_LT(replaced, kFiles) << "the signal came after the last file";
    }
}

}  // namespace
}  // namespace zv::test
