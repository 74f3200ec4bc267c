// SPDX-License-Identifier: MIT
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <numeric>

#include "platform/file_io.h"
#include "platform/file_names.h"
#include "platform/machine.h"
#include "platform/pair_journal.h"
#include "platform/unfinished_files.h"
#include "support/service_errors.h"
#include "support/test_session.h"

namespace zv {
namespace {

using test::FailsWith;
using Bytes = std::vector<std::uint8_t>;
using Names = std::vector<std::string>;

Bytes Sequence(std::size_t n, std::uint8_t first = 1) {
    Bytes b(n);
    std::iota(b.begin(), b.end(), first);
    return b;
}

TEST(FileNames, TrailingBlanksAreNoPartOfTheNameAndCaseResolvesToTheOneMatch) {
    test::TestSession t;
    t.WriteFile("Photo.Bmp", "photo");
    t.WriteFile("exact.bmp", "lower");
    t.WriteFile("EXACT.BMP", "upper");
    t.WriteFile("twin.Bmp", "one");
    t.WriteFile("twin.bMp", "two");
    t.WriteFile("GONE.BMP", "real");
    std::filesystem::create_symlink("nowhere", t.Path("gone.bmp"));
    struct Case {
        const char* asked;
        const char* resolved;
        const char* read;  // what reading the name gives; nullptr: "File not found"
    };
    const Case kCases[] = {
        {"Photo.Bmp     ", "Photo.Bmp", "photo"},  // a 14-character entry of the list
        {"PHOTO.BMP ", "Photo.Bmp", "photo"},      // differs only in case: that file
        {"exact.bmp", "exact.bmp", "lower"},       // the exact name wins over a case match
        {"EXACT.BMP", "EXACT.BMP", "upper"},
        {"Exact.bmp", "Exact.bmp", nullptr},  // two case matches: neither is chosen
        {"TWIN.BMP", "TWIN.BMP", nullptr},
        {"new.bmp", "new.bmp", nullptr},
        {"gone.bmp", "gone.bmp", nullptr},  // a dangling link is the name's own entry
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(ResolveName(t.machine, c.asked), t.Path(c.resolved)) << c.asked;
        if (c.read == nullptr) {
            EXPECT_TRUE(FailsWith([&] { OpenBinary(t.machine, c.asked); }, kFileNotFound, StripName(c.asked)))
                << c.asked;
            continue;
        }
        OpenBinary(t.machine, c.asked);
        const Bytes bytes = ReadBytes(t.machine, 100);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.read) << c.asked;
        CloseAll(t.machine);
    }
}

// The names by case are remembered between look-ups; whatever another program does to
// the folder in between is seen at the next look-up.
TEST(FileNames, CaseResolutionFollowsChangesMadeBetweenLookUps) {
    test::TestSession t;
    namespace fs = std::filesystem;
    const fs::path folder = t.folder();
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* resolved;  // for "PIC.TGA"
    };
    const Step kSteps[] = {
        {"nothing there", [] {}, "PIC.TGA"},
        {"a variant made", [&] { test::WriteFileText(folder, "pic.tga", "a"); }, "pic.tga"},
        {"renamed to another variant", [&] { fs::rename(folder / "pic.tga", folder / "Pic.Tga"); },
         "Pic.Tga"},
        {"a second variant", [&] { test::WriteFileText(folder, "pIC.tga", "b"); }, "PIC.TGA"},
        {"one of them removed", [&] { fs::remove(folder / "Pic.Tga"); }, "pIC.tga"},
        {"the folder replaced by another",
         [&] {
             fs::rename(folder, folder.string() + "-old");
             fs::create_directory(folder);
             test::WriteFileText(folder, "PiC.tGa", "c");
             fs::remove_all(folder.string() + "-old");
         },
         "PiC.tGa"},
    };
    for (const Step& step : kSteps) {
        step.change();
        EXPECT_EQ(ResolveName(t.machine, "PIC.TGA"), t.Path(step.resolved)) << step.what;
    }
}

// On a folder that tells names apart by case, a file whose name differs only in case
// is another file: a write never replaces it.
TEST(FileNames, WritingNeverReplacesAFileOfAnotherCase) {
    test::TestSession t;
    t.WriteFile("Photo.tga", "old");
    OpenBinaryOut(t.machine, "PHOTO.TGA");
    WriteAt(t.machine, 1, Bytes{'n', 'e', 'w'});
    OpenTextOut(t.machine, "photo.PAL");
    CloseAll(t.machine);
    EXPECT_EQ(t.Entries(), (Names{"PHOTO.TGA", "Photo.tga", "photo.PAL"}));
    EXPECT_EQ(t.ReadText("Photo.tga"), "old");
    EXPECT_EQ(t.ReadText("PHOTO.TGA"), "new");
}

TEST(FileNames, AnOutputNameIsAlwaysTheExactName) {
    test::TestSession t;
    t.WriteFile("Old.tga", "");
    t.WriteFile("twin.TGA", "");
    t.WriteFile("TWIN.tga", "");
    for (const char* asked : {"OLD.TGA", "Twin.tga", "twin.TGA", "a.tga"})
        EXPECT_EQ(ResolveOutputName(t.machine, asked), t.Path(asked)) << asked;
}

TEST(Files, ReadingAMissingFileFailsAndNeverCreatesIt) {
    test::TestSession t;
    EXPECT_TRUE(FailsWith([&] { OpenBinary(t.machine, "NONE.BMP   "); }, kFileNotFound, "NONE.BMP"));
    EXPECT_TRUE(FailsWith([&] { OpenTextIn(t.machine, "none.pal"); }, kFileNotFound, "none.pal"));
    EXPECT_TRUE(FailsWith([&] { DeleteFile(t.machine, "none.bmp"); }, kFileNotFound, "none.bmp"));
    std::filesystem::create_directory(t.Path("dir.bmp"));
    EXPECT_TRUE(FailsWith([&] { OpenBinary(t.machine, "dir.bmp"); }, kFileNotFound, "dir.bmp"));
    CloseAll(t.machine);
    EXPECT_EQ(t.Entries(), (Names{"dir.bmp"}));
}

TEST(Files, BinaryReadsFollowPositionsNumberedFromOne) {
    test::TestSession t;
    t.WriteFile("A.BMP", Sequence(10));
    OpenBinary(t.machine, "A.BMP");
    EXPECT_EQ(BinarySize(t.machine), 10);
    EXPECT_EQ(LastPosition(t.machine), 0);
    EXPECT_EQ(ReadBytes(t.machine, 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(LastPosition(t.machine), 4);
    Seek(t.machine, 9);
    EXPECT_EQ(LastPosition(t.machine), 8);
    EXPECT_EQ(ReadBytes(t.machine, 5), (Bytes{9, 10}));  // what remains, without failing
    EXPECT_EQ(ReadBytes(t.machine, 3), Bytes{});
    EXPECT_EQ(LastPosition(t.machine), 10);
    Seek(t.machine, 2);
    EXPECT_EQ(ReadBytes(t.machine, 1), (Bytes{2}));
    CloseAll(t.machine);
}

TEST(Files, ByteAtATimeReadsOfALargeFileSeeEveryByte) {
    test::TestSession t;
    Bytes content(200'000);
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    t.WriteFile("BIG.BMP", content);
    OpenBinary(t.machine, "BIG.BMP");
    Bytes back;
    for (Bytes b = ReadBytes(t.machine, 1); !b.empty(); b = ReadBytes(t.machine, 1)) back.push_back(b[0]);
    EXPECT_EQ(back, content);
    CloseAll(t.machine);
}

TEST(Files, AWriteAppearsOnlyWhenClosedAndReplacesTheWholeOldFile) {
    test::TestSession t;
    t.WriteFile("OUT.TGA", Sequence(1000));
    OpenBinaryOut(t.machine, "OUT.TGA");
    WriteAt(t.machine, 1, Bytes{9, 9, 9, 9});
    WriteAt(t.machine, LastPosition(t.machine) + 1, Bytes{8, 8});
    WriteAt(t.machine, 2, Bytes{7});  // back over a byte already written
    EXPECT_EQ(LastPosition(t.machine), 2);
    EXPECT_EQ(t.ReadFile("OUT.TGA"), Sequence(1000));  // untouched until complete
    CloseAll(t.machine);
    // No stale tail of the longer old file, and no temporary file left.
    EXPECT_EQ(t.ReadFile("OUT.TGA"), (Bytes{9, 7, 9, 9, 8, 8}));
    EXPECT_EQ(t.Entries(), (Names{"OUT.TGA"}));
}

// Two writes under way: KEEP.BMP ("original") being replaced, NEW.PAL being made.
void StartReplacingAndNewWrites(test::TestSession& t) {
    t.WriteFile("KEEP.BMP", "original");
    OpenBinaryOut(t.machine, "KEEP.BMP");
    WriteAt(t.machine, 1, Sequence(100'000));
    OpenTextOut(t.machine, "NEW.PAL");
    WriteItems(t.machine, std::array{1.0});
}

TEST(Files, AbandonAllKeepsTheOriginalAndLeavesNoTemporaryFile) {
    test::TestSession t;
    StartReplacingAndNewWrites(t);
    // The original and the replacing file's temporary file; the new palette has no
    // name until it is complete.
    EXPECT_EQ(t.Entries().size(), 2u);
    AbandonAll(t.machine);
    EXPECT_EQ(t.Entries(), (Names{"KEEP.BMP"}));
    EXPECT_EQ(t.ReadText("KEEP.BMP"), "original");
}

// A snapshot and its palette are replaced as a pair: when the second cannot be put in
// place (here its name became a folder meanwhile), the first is put back as it was.
TEST(Files, APairWhoseSecondFileFailsLeavesBothOldFiles) {
    for (bool oldPalette : {true, false}) {
        SCOPED_TRACE(oldPalette ? "old palette" : "no palette before");
        test::TestSession t;
        if (oldPalette) t.WriteFile("S.PAL", "old palette");
        SaveMemoryImage(t.machine, "S.BSV", Sequence(8));
        OpenTextOut(t.machine, "S.PAL");
        WriteItems(t.machine, std::array{1.0});
        std::filesystem::create_directory(t.Path("S.BSV"));
        EXPECT_TRUE(FailsWith([&] { CloseAll(t.machine); }, kPathFileAccessError, "S.BSV"));
        EXPECT_EQ(t.Entries(), oldPalette ? (Names{"S.BSV", "S.PAL"}) : (Names{"S.BSV"}));
        if (oldPalette) {
            EXPECT_EQ(t.ReadText("S.PAL"), "old palette");
        }
    }
}

// What the signal handlers call: every temporary file still being written goes.
TEST(UnfinishedFiles, TheSignalPathRemovesEveryUnfinishedTemporaryFile) {
    test::TestSession t;
    StartReplacingAndNewWrites(t);
    ASSERT_EQ(t.Entries().size(), 2u);  // the original and the replacing file's temporary file
    RemoveUnfinishedFiles();
    EXPECT_EQ(t.Entries(), (Names{"KEEP.BMP"}));
    AbandonAll(t.machine);
    EXPECT_EQ(t.ReadText("KEEP.BMP"), "original");
}

// The sweep at start-up goes by ownership, not by age: what nobody holds goes,
// however new; what a live writer holds (a write in progress, of this process or
// another) and another user's files stay, however old.
TEST(UnfinishedFiles, TheStartUpSweepRemovesOnlyOurTemporaryFilesThatNobodyHolds) {
    test::TestSession t;
    StartReplacingAndNewWrites(t);  // a write of this process under way
    Names expected = t.Entries();   // the original and the write's temporary file
    for (const char* name :
         {".zv0123456789abcdef.tmp", ".zv0123456789abcdef.tmp.old", ".zvABCDEF0123456789.tmp", ".zv0123.tmp",
          "photo.tmp", ".zvbbbbbbbbbbbbbbbb.tmp"})
        t.WriteFile(name, "left by a run killed outright");
    std::filesystem::create_directory(t.Path(".zvffffffffffffffff.tmp"));
    // Held by another's lock, as a writer in another process holds its file.
    const int held = ::open(t.Path(".zvbbbbbbbbbbbbbbbb.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    for (const char* name : {".zvABCDEF0123456789.tmp", ".zv0123.tmp", "photo.tmp", ".zvbbbbbbbbbbbbbbbb.tmp",
                             ".zvffffffffffffffff.tmp"})
        expected.push_back(name);
    // Another user's, where a second user can be had (giving a file away needs root).
    if (::geteuid() == 0) {
        t.WriteFile(".zvcccccccccccccccc.tmp", "another user's");
        ASSERT_EQ(::chown(t.Path(".zvcccccccccccccccc.tmp").c_str(), 65534, 65534), 0);
        expected.push_back(".zvcccccccccccccccc.tmp");
    }
    std::sort(expected.begin(), expected.end());

    SweepLeftovers(t.folder());
    EXPECT_EQ(t.Entries(), expected);
    ::close(held);
    SweepLeftovers(t.folder());
    EXPECT_FALSE(std::filesystem::exists(t.Path(".zvbbbbbbbbbbbbbbbb.tmp"))) << "nobody holds it now";
    CloseAll(t.machine);
    EXPECT_EQ(t.ReadFile("KEEP.BMP"), Sequence(100'000)) << "the write under way was not disturbed";
}

// A pair left half replaced by a writer that died is finished by the next write of
// that pair, before it replaces the pair itself: nothing of the dead writer's stays.
TEST(UnfinishedFiles, TheNextWriteOfAPairFinishesOneLeftHalfReplaced) {
    test::TestSession t;
    t.WriteFile("x.pal", "new palette");
    t.WriteFile("x.bsv", "old snapshot");
    t.WriteFile(".zvbbbbbbbbbbbbbbbb.tmp", "new snapshot");
    t.WriteFile(
        PairJournalName("x.bsv"),
        std::string("ZVPAIR1\0x.pal\0.zvaaaaaaaaaaaaaaaa.tmp\0x.bsv\0.zvbbbbbbbbbbbbbbbb.tmp\0END\0", 72));
    SaveMemoryImage(t.machine, "x.bsv", Bytes{16, 0, 1, 0, 9, 9});
    OpenTextOut(t.machine, "x.pal");
    WriteItems(t.machine, std::array{1.0});
    CloseAll(t.machine);
    EXPECT_EQ(t.Entries(), (Names{"x.bsv", "x.pal"}));
    EXPECT_EQ(t.ReadText("x.pal"), "1\r\n");
}

// The folder is a small file system of its own that a large write fills.
class FullDisk : public ::testing::Test {
   protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
        std::filesystem::create_directory(small_);
        if (mount("tmpfs", small_.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "tmpfs mount refused";
        mounted_ = true;
        t.machine.folder = small_;
        test::WriteFileText(small_, "OLD.BMP", "the old picture");
    }
    void TearDown() override {
        if (mounted_) umount(small_.c_str());
    }
    test::TestSession t;
    std::filesystem::path small_ = t.Path("small");
    bool mounted_ = false;
};

TEST_F(FullDisk, AFailedReplaceIsDiskFullAndLeavesTheOldFileWhole) {
    const Bytes big(256 * 1024, 0xAB);
    EXPECT_TRUE(FailsWith(
        [&] {
            OpenBinaryOut(t.machine, "OLD.BMP");
            for (int row = 0; row < 256; ++row)
                WriteAt(t.machine, LastPosition(t.machine) + 1, std::span(big).first(1024));
            CloseAll(t.machine);
        },
        kDiskFull, "OLD.BMP"));
    AbandonAll(t.machine);
    EXPECT_EQ(test::FolderEntries(small_), (Names{"OLD.BMP"}));
    EXPECT_EQ(test::ReadFileText(small_, "OLD.BMP"), "the old picture");

    // A memory image is written in one piece: failing, it leaves nothing behind.
    EXPECT_TRUE(FailsWith(
        [&] {
            SaveMemoryImage(t.machine, "SNAP.BSV", std::span(big).first(65000));
            CloseAll(t.machine);
        },
        kDiskFull, "SNAP.BSV"));
    EXPECT_EQ(test::FolderEntries(small_), (Names{"OLD.BMP"}));
}

std::string PredictableName(int attempt) { return ".next" + std::to_string(attempt) + ".tmp"; }

TEST(Files, NothingIsEverWrittenThroughALink) {
    test::TestSession t;
    test::TempFolder elsewhere;
    test::WriteFileText(elsewhere.path(), "victim", "precious");
    const auto victim = elsewhere.path() / "victim";

    // A link planted under the name the temporary file would take is passed over.
    std::filesystem::create_symlink(victim, t.Path(".next0.tmp"));
    FileWriter writer(t.Path("OUT.BMP"), "OUT.BMP", PredictableName);
    EXPECT_EQ(writer.temporaryPath(), t.Path(".next1.tmp"));
    writer.Append(Bytes{1, 2, 3});
    writer.Commit();
    EXPECT_EQ(t.ReadFile("OUT.BMP"), (Bytes{1, 2, 3}));
    EXPECT_EQ(test::ReadFileText(elsewhere.path(), "victim"), "precious");

    // A link of the target's own name is replaced by the new file, not written through.
    std::filesystem::create_symlink(victim, t.Path("LINK.PAL"));
    OpenTextOut(t.machine, "LINK.PAL");
    WriteItems(t.machine, std::array{1.0, 2.0});
    CloseAll(t.machine);
    EXPECT_FALSE(std::filesystem::is_symlink(t.Path("LINK.PAL")));
    EXPECT_EQ(t.ReadText("LINK.PAL"), "1,2\r\n");
    EXPECT_EQ(test::ReadFileText(elsewhere.path(), "victim"), "precious");
}

// Keeps the process's file creation mask for the length of a test.
class Umask {
   public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }

   private:
    mode_t old_;
};

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(Files, ANewOutputHasNoNameUntilItIsCompleteAndThenTheUsualMode) {
    test::TestSession t;
    const Umask mask(027);
    const Bytes content = Sequence(200 * 1024);  // several buffers' worth
    {
        FileWriter writer(t.Path("NEW.TGA"), "NEW.TGA", nullptr, true);
        writer.Append(std::span(content).first(150 * 1024));
        writer.WriteAt(150 * 1024, std::span(content).subspan(150 * 1024));
        EXPECT_EQ(t.Entries(), Names{});  // neither the name nor a temporary one
        writer.Commit();
    }
    EXPECT_EQ(t.ReadFile("NEW.TGA"), content);
    // The same mode as a file built under a temporary name.
    FileWriter named(t.Path("NAMED.TGA"), "NAMED.TGA", PredictableName, true);
    named.Commit();
    EXPECT_EQ(ModeOf(t.Path("NEW.TGA")), 0640u);
    EXPECT_EQ(ModeOf(t.Path("NAMED.TGA")), 0640u);

    // An unfinished new output leaves nothing behind.
    {
        FileWriter gone(t.Path("GONE.TGA"), "GONE.TGA", nullptr, true);
        gone.Append(content);
    }
    EXPECT_EQ(t.Entries(), (Names{"NAMED.TGA", "NEW.TGA"}));
}

// Another program takes the name of a new output while it is written: the file it
// made is replaced whole, as an existing file is, and a folder of that name is refused.
TEST(Files, ANameTakenWhileANewOutputIsWrittenIsReplacedWholeOrRefused) {
    test::TestSession t;
    FileWriter writer(t.Path("RACE.BMP"), "RACE.BMP", nullptr, true);
    writer.Append(Bytes{1, 2, 3});
    t.WriteFile("RACE.BMP", "theirs");
    writer.Commit();
    EXPECT_EQ(t.ReadFile("RACE.BMP"), (Bytes{1, 2, 3}));

    FileWriter blocked(t.Path("DIR.BMP"), "DIR.BMP", nullptr, true);
    blocked.Append(Bytes{4, 5});
    std::filesystem::create_directory(t.Path("DIR.BMP"));
    EXPECT_TRUE(FailsWith([&] { blocked.Commit(); }, kPathFileAccessError, "DIR.BMP"));
    EXPECT_TRUE(std::filesystem::is_empty(t.Path("DIR.BMP")));
    EXPECT_EQ(t.Entries(), (Names{"DIR.BMP", "RACE.BMP"}));
}

// Without /proc the unnamed file cannot be linked: it is put in place through a
// named temporary file instead. Run in a child with a /proc of its own.
TEST(Files, WithoutProcANewOutputIsStillWrittenWhole) {
    if (geteuid() != 0) GTEST_SKIP() << "hiding /proc needs root";
    test::TestSession t;
    const Bytes content = Sequence(100 * 1024);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", "/proc", "tmpfs", 0, "size=4k") != 0)
            _exit(2);
        try {
            FileWriter writer(t.Path("NOPROC.TGA"), "NOPROC.TGA", nullptr, true);
            writer.Append(content);
            writer.Commit();
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no mount namespace to be had";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(t.ReadFile("NOPROC.TGA"), content);
    EXPECT_EQ(t.Entries(), (Names{"NOPROC.TGA"}));
}

TEST(TextFiles, ItemsAreSeparatedByCommasOrLineEnds) {
    test::TestSession t;
    t.WriteFile("P.PAL", "1\r\n63,0,32\r\n  5 , 7\n2.5,3.5,\"a, b\"\r\n-1.5\r\n\r\n");
    OpenTextIn(t.machine, "p.pal");
    EXPECT_EQ(ReadItemReal(t.machine), 1.0);
    EXPECT_EQ(ReadItemInteger(t.machine), 63);
    EXPECT_EQ(ReadItemInteger(t.machine), 0);
    EXPECT_EQ(ReadItemInteger(t.machine), 32);
    EXPECT_EQ(ReadItem(t.machine), "5");  // leading and trailing blanks are no part of it
    EXPECT_EQ(ReadItemInteger(t.machine), 7);
    EXPECT_EQ(ReadItemInteger(t.machine), 2);  // halves to even
    EXPECT_EQ(ReadItemInteger(t.machine), 4);
    EXPECT_EQ(ReadItem(t.machine), "a, b");
    EXPECT_FALSE(AtEnd(t.machine));
    EXPECT_EQ(ReadItemReal(t.machine), -1.5);
    EXPECT_TRUE(AtEnd(t.machine));  // only line ends remain
    EXPECT_TRUE(FailsWith([&] { ReadItem(t.machine); }, kInputPastEnd, "p.pal"));
    CloseAll(t.machine);
}

TEST(TextFiles, ANumberItemThatIsNoNumberOrTooLargeFails) {
    test::TestSession t;
    t.WriteFile("BAD.PAL", "abc,40000,12x\r\n");
    OpenTextIn(t.machine, "BAD.PAL");
    EXPECT_TRUE(FailsWith([&] { ReadItemInteger(t.machine); }, kTypeMismatch, "BAD.PAL"));
    EXPECT_TRUE(FailsWith([&] { ReadItemInteger(t.machine); }, kOverflow, "BAD.PAL"));
    EXPECT_TRUE(FailsWith([&] { ReadItemReal(t.machine); }, kTypeMismatch, "BAD.PAL"));
    CloseAll(t.machine);
}

TEST(TextFiles, WriteItemsWritesDecimalTextLinesEndedByCrLf) {
    test::TestSession t;
    t.WriteFile("P.PAL", std::string(5000, 'x'));
    OpenTextOut(t.machine, "P.PAL");
    WriteItems(t.machine, std::array{1.0});
    WriteItems(t.machine, std::array{63.0, 0.0, 32.0});
    WriteItems(t.machine, std::array{-3.0, 0.5, 6.25});
    CloseAll(t.machine);
    EXPECT_EQ(t.ReadText("P.PAL"), "1\r\n63,0,32\r\n-3,0.5,6.25\r\n");
}

TEST(MemoryImages, SaveWritesTheHeadThenTheData) {
    test::TestSession t;
    const Bytes grab = {0x00, 0x0A, 0x02, 0x00, 5, 6, 7, 8};
    SaveMemoryImage(t.machine, "PHOTO.bsv", grab);
    CloseAll(t.machine);
    const Bytes file = t.ReadFile("PHOTO.bsv");
    ASSERT_EQ(file.size(), 7u + grab.size());
    EXPECT_EQ(file[0], 253);                 // mark
    EXPECT_EQ(file[5] | (file[6] << 8), 8);  // L, little-endian
    EXPECT_EQ(Bytes(file.begin() + 7, file.end()), grab);
}

TEST(DeleteFile, RemovesExactlyTheNamedFileOrLinkAndRefusesFoldersAndReadOnlyFiles) {
    test::TestSession t;
    t.WriteFile("gone.bmp", "x");
    t.WriteFile("target.bmp", "kept");
    t.WriteFile("X.bmp", "twin");
    t.WriteFile("locked.bmp", "read-only");
    std::filesystem::permissions(t.Path("locked.bmp"), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
    std::filesystem::create_symlink("target.bmp", t.Path("link.bmp"));
    std::filesystem::create_directory(t.Path("dir.bmp"));
    DeleteFile(t.machine, "gone.bmp      ");
    DeleteFile(t.machine, "link.bmp");
    // x.BMP was listed and has gone since: its case twin is not the file to delete.
    EXPECT_TRUE(FailsWith([&] { DeleteFile(t.machine, "x.BMP"); }, kFileNotFound, "x.BMP"));
    // Read-only by its mode bits, even for a user the system lets write anything.
    EXPECT_TRUE(FailsWith([&] { DeleteFile(t.machine, "locked.bmp"); }, kPermissionDenied, "locked.bmp"));
    EXPECT_TRUE(FailsWith([&] { DeleteFile(t.machine, "dir.bmp"); }, kPathFileAccessError, "dir.bmp"));
    EXPECT_EQ(t.Entries(), (Names{"X.bmp", "dir.bmp", "locked.bmp", "target.bmp"}));
}

}  // namespace
}  // namespace zv
