// SPDX-License-Identifier: MIT
// Where `zorvane convert` writes and what a written file keeps: the exact output name
// and never a file of another letter case, --out, one output written once a run, and
// a replaced file's owner, group and mode.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_zorvane.h"
#include "support/picture_files.h"
#include "support/test_session.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

TEST(ConvertOutputs, AnUnrelatedFileWhoseNameDiffersOnlyInCaseIsNeverReplaced) {
    struct Case {
        std::vector<std::string> options;
        const char* source;
        const char* twin;    // an unrelated file already there
        const char* output;  // what the conversion writes
    };
    const Case kCases[] = {
        {{"--to", "tga"}, "photo.bmp", "PHOTO.TGA", "photo.tga"},
        {{"--to", "bmp", "--gray"}, "PHOTO.BMP", "G_PHOTO.BMP", "g_PHOTO.bmp"},
        {{"--to", "bsv"}, "pic.bmp", "PIC.PAL", "pic.pal"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.source);
        TempFolder folder;
        WriteFileBytes(folder.path(), c.source, BmpBytes(Pattern(12, 9, 1)));
        WriteFileText(folder.path(), c.twin, "someone else's file");
        std::vector<std::string> arguments{"convert"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(c.source);
        const ProgramRun run = RunZorvane(folder.path(), arguments);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(ReadFileText(folder.path(), c.twin), "someone else's file");
        EXPECT_TRUE(fs::exists(folder.path() / c.output));
    }
}

TEST(ConvertOutputs, OutWritesIntoTheFolderAndLeavesTheSourcesFolderAlone) {
    TempFolder folder;
    fs::create_directories(folder.path() / "src");
    fs::create_directories(folder.path() / "o");
    const ByteVec source = BmpBytes(Pattern(12, 9, 2));
    WriteFileBytes(folder.path() / "src", "x.bmp", source);
    // Left in --out by a run killed outright: swept before this run writes there.
    WriteFileText(folder.path() / "o", ".zv0123456789abcdef.tmp", "left by a kill");
    const ProgramRun run = RunZorvane(folder.path(), {"convert", "--to", "bmp", "--out", "o", "src/x.bmp"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(FolderEntries(folder.path() / "src"), std::vector<std::string>{"x.bmp"});
    EXPECT_EQ(ReadFileBytes(folder.path() / "src", "x.bmp"), source);
    EXPECT_EQ(FolderEntries(folder.path() / "o"), std::vector<std::string>{"x.bmp"});
}

// Two sources that would write one output: the first writes it, the second fails
// and names the first, and the run says it failed.
TEST(ConvertOutputs, TwoSourcesOfOneOutputTheSecondFailsNamingTheFirst) {
    TempFolder folder;
    for (const char* sub : {"a", "b", "o"}) fs::create_directories(folder.path() / sub);
    const ByteVec first = BmpBytes(Pattern(12, 9, 3));
    WriteFileBytes(folder.path() / "a", "x.bmp", first);
    WriteFileBytes(folder.path() / "b", "x.bmp", BmpBytes(Pattern(20, 5, 4)));
    const ProgramRun run =
        RunZorvane(folder.path(), {"convert", "--to", "bmp", "--out", "o", "a/x.bmp", "b/x.bmp"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "zorvane: b/x.bmp: o/x.bmp is written by a/x.bmp in this run\n");
    EXPECT_EQ(ReadFileBytes(folder.path() / "o", "x.bmp"), first);

    // Beside the sources: a.bmp and a.tga both become a.bsv.
    WriteFileBytes(folder.path(), "a.bmp", first);
    WriteFileBytes(folder.path(), "a.tga", TgaBytes(Pattern(20, 5, 4)));
    const ProgramRun beside = RunZorvane(folder.path(), {"convert", "--to", "bsv", "a.bmp", "a.tga"});
    EXPECT_EQ(beside.exitStatus, 1);
    EXPECT_EQ(beside.err, "zorvane: a.tga: a.bsv is written by a.bmp in this run\n");
}

// A file that one source of the run writes and another reads is read after it is
// written, as one run in the order named gives, though the run works on many threads:
// the two are kept on one worker. Here each g_N.bmp is old, replaced by the gray copy
// of N.bmp, and read to make g_g_N.bmp.
TEST(ConvertOutputs, AFileWrittenAndReadInOneRunIsReadAfterItIsWritten) {
    constexpr int kChains = 32;
    TempFolder folder, reference;
    std::vector<std::string> arguments{"convert", "--gray", "--to", "bmp"};
    for (int i = 0; i < kChains; ++i) {
        const std::string name = std::to_string(i) + ".bmp";
        Picture p = Pattern(20 + i, 9, i);
        p.palette = PicturePalette();
        for (const fs::path& f : {folder.path(), reference.path()}) {
            WriteFileBytes(f, name, BmpBytes(p));
            WriteFileBytes(f, "g_" + name, BmpBytes(Pattern(5, 5, 99)));  // an old copy
        }
        arguments.push_back(name);
        arguments.push_back("g_" + name);
    }
    const ProgramRun run = RunZorvane(folder.path(), arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The same, one step after the other.
    for (int i = 0; i < kChains; ++i) {
        const std::string name = std::to_string(i) + ".bmp";
        ASSERT_EQ(RunZorvane(reference.path(), {"convert", "--gray", "--to", "bmp", name}).exitStatus, 0);
        ASSERT_EQ(RunZorvane(reference.path(), {"convert", "--gray", "--to", "bmp", "g_" + name}).exitStatus,
                  0);
    }
    for (int i = 0; i < kChains; ++i) {
        const std::string last = "g_g_" + std::to_string(i) + ".bmp";
        EXPECT_EQ(ReadFileBytes(folder.path(), last), ReadFileBytes(reference.path(), last)) << last;
    }
}

// A snapshot whose file holds fewer rows than it claims is not converted: the rows it
// lacks would be written as if they were the picture.
TEST(ConvertOutputs, ASnapshotCutShortIsRefusedAndNothingIsWritten) {
    TempFolder folder;
    ByteVec grab;
    Put16(grab, 8 * 10);
    Put16(grab, 10);
    grab.resize(4 + 30, 7);  // 30 of its 100 pixels
    WriteFileBytes(folder.path(), "CUT.bsv", MakeBsv(grab));
    WriteFileText(folder.path(), "CUT.pal", MakePal(1));
    const ProgramRun run = RunZorvane(folder.path(), {"convert", "--to", "bmp", "CUT.bsv"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "zorvane: CUT.bsv: Unsupported File Format: snapshot is cut short\n");
    EXPECT_EQ(FolderEntries(folder.path()), (std::vector<std::string>{"CUT.bsv", "CUT.pal"}));
}

// A replaced file keeps its mode, and its owner and group: root replacing a user's
// 0640 file leaves it the user's. Giving a file to another user needs root, so that
// row is tried only as root; the mode is every user's.
TEST(ConvertOutputs, AReplacedFileKeepsItsModeOwnerAndGroup) {
    struct Case {
        mode_t mode;
        const char* owner;  // a user to give the old file to first, or null
    };
    const Case kCases[] = {{0600, nullptr}, {0664, nullptr}, {0640, "nobody"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode);
        TempFolder folder;
        WriteFileBytes(folder.path(), "x.bmp", BmpBytes(Pattern(12, 9, 5)));
        WriteFileText(folder.path(), "x.tga", "old");
        const fs::path old = folder.path() / "x.tga";
        uid_t uid = ::geteuid();
        gid_t gid = ::getegid();
        if (c.owner != nullptr) {
            const passwd* user = ::getpwnam(c.owner);
            if (::geteuid() != 0 || user == nullptr) continue;
            uid = user->pw_uid;
            gid = user->pw_gid;
            ASSERT_EQ(::chown(old.c_str(), uid, gid), 0);
        }
        ASSERT_EQ(::chmod(old.c_str(), c.mode), 0);
        const ProgramRun run = RunZorvane(folder.path(), {"convert", "--to", "tga", "x.bmp"});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        struct stat st {};
        ASSERT_EQ(::stat(old.c_str(), &st), 0);
        EXPECT_NE(st.st_size, 3) << "replaced";
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(st.st_uid, uid);
        EXPECT_EQ(st.st_gid, gid);
    }
}

}  // namespace
}  // namespace zv::test
