// SPDX-License-Identifier: MIT
// Replaces made durable in groups: while grouped, a replace waits complete under its
// temporary name with the old file in place, until its group is settled.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/machine.h"
#include "platform/unfinished_files.h"
#include "support/service_errors.h"
#include "support/test_session.h"

namespace zv {
namespace {

using test::FailsWith;

// Picks the temporary names out of the folder's entries. During grouping this counts the replaces
// that wait; an empty result means nothing is waiting or left over.
std::vector<std::string> TemporaryFiles(const test::TestSession& t) {
    std::vector<std::string> found;
    for (const std::string& name : t.Entries())
        if (IsTemporaryName(name)) found.push_back(name);
    return found;
}

// Writes a whole file through the machine's own calls. Positions in WriteAt start at 1. The file
// reaches its name, or joins the waiting group if that name already exists, once CloseAll has
// closed it.
void Write(Machine& m, const std::string& name, const std::string& text) {
    OpenBinaryOut(m, name);
    WriteAt(m, 1, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    CloseAll(m);
}

std::string Name(int i) { return "P" + std::to_string(i) + ".TGA"; }

TEST(GroupedReplaces, AReplaceWaitsWithTheOldFileInPlaceANewFileDoesNot) {
    test::TestSession t;
    t.WriteFile("OLD.TGA", "old");
    // Declared after the session, so it is destroyed first and the settling at its end still finds
    // the machine and the folder.
    GroupedReplaces grouped(t.machine);
    Write(t.machine, "OLD.TGA", "new");
    Write(t.machine, "FRESH.TGA", "fresh");
    EXPECT_EQ(t.ReadText("OLD.TGA"), "old");
    EXPECT_EQ(t.ReadText("FRESH.TGA"), "fresh");
    // Only OLD.TGA has a replace waiting; FRESH.TGA had no old file to protect and went straight
    // to its name.
    EXPECT_EQ(TemporaryFiles(t).size(), 1u);

    SettleReplaces(t.machine);
    EXPECT_EQ(t.ReadText("OLD.TGA"), "new");
    EXPECT_EQ(TemporaryFiles(t), std::vector<std::string>{});
}

// What the signal handlers do: every waiting file is registered, so each target is
// left old, and nothing of ours stays behind.
TEST(GroupedReplaces, ASignalLeavesEveryWaitingTargetOldAndNoTemporaryFile) {
    test::TestSession t;
    // One short of a full group, because the write that fills a group settles it and nothing would
    // be left waiting.
    constexpr int kWaiting = kReplaceGroup - 1;
    for (int i = 0; i < kWaiting; ++i) t.WriteFile(Name(i), "old");
    {
        GroupedReplaces grouped(t.machine);
        for (int i = 0; i < kWaiting; ++i) Write(t.machine, Name(i), "new");
        ASSERT_EQ(TemporaryFiles(t).size(), static_cast<std::size_t>(kWaiting));
        // Called directly, so the cleanup is tested without raising a signal.
        RemoveUnfinishedFiles();
        EXPECT_EQ(TemporaryFiles(t), std::vector<std::string>{});
    }
    // The grouping has ended by now, and settling at its end had no temporary files left to put in
    // place, so the old contents remain.
    for (int i = 0; i < kWaiting; ++i) EXPECT_EQ(t.ReadText(Name(i)), "old") << Name(i);
    EXPECT_EQ(TemporaryFiles(t), std::vector<std::string>{});
}

TEST(GroupedReplaces, AGroupIsSettledWhenFullBeforeItsNamesAreOpenedAgainAndAtItsEnd) {
    test::TestSession t;
    // Makes one file more than a group holds, so that the name at index kReplaceGroup exists too
    // and its replace has to wait.
    for (int i = 0; i <= kReplaceGroup; ++i) t.WriteFile(Name(i), "old");
    {
        GroupedReplaces grouped(t.machine);
        for (int i = 0; i < kReplaceGroup; ++i) Write(t.machine, Name(i), "new");
        EXPECT_EQ(t.ReadText(Name(kReplaceGroup - 1)), "new") << "a full group is settled";
        EXPECT_EQ(TemporaryFiles(t), std::vector<std::string>{});

        Write(t.machine, Name(kReplaceGroup), "new");
        // Name(0) was settled with the full group, so this starts a second wait for it rather than
        // reopening a waiting name.
        Write(t.machine, Name(0), "newer");
        ASSERT_EQ(t.ReadText(Name(kReplaceGroup)), "old");
        ASSERT_EQ(t.ReadText(Name(0)), "new");
        // The literal stands for Name(kReplaceGroup) in another case, which holds while
        // kReplaceGroup is 64; change the two together. Names are matched without regard to case.
        OpenBinary(t.machine, "p64.tga");  // a waiting name is settled before it is read
        EXPECT_EQ(ReadBytes(t.machine, 10), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
        CloseAll(t.machine);
        // Only P64.TGA was opened, yet P0.TGA is in place too: the whole group is settled, not
        // just the name asked for.
        EXPECT_EQ(t.ReadText(Name(0)), "newer");

        // Grouping goes on after a settle, so this write waits until the block ends.
        Write(t.machine, Name(1), "last");
        ASSERT_EQ(t.ReadText(Name(1)), "new");
    }
    EXPECT_EQ(t.ReadText(Name(1)), "last") << "what waits is settled when grouping ends";
    EXPECT_EQ(TemporaryFiles(t), std::vector<std::string>{});
}

TEST(GroupedReplaces, AFailingFileStaysAsItWasAndTheOthersArePutInPlace) {
    test::TestSession t;
    for (const char* name : {"A.TGA", "B.TGA", "C.TGA"}) t.WriteFile(name, "old");
    GroupedReplaces grouped(t.machine);
    for (const char* name : {"A.TGA", "B.TGA", "C.TGA"}) Write(t.machine, name, "new");
    // B's target is taken by a folder before its group is settled.
    std::filesystem::remove(t.Path("B.TGA"));
    // A file cannot be renamed over a folder, so putting B.TGA in place must fail.
    std::filesystem::create_directory(t.Path("B.TGA"));
    // Failures come back as a list instead of being thrown, which lets the settling go on to C.TGA
    // after B.TGA has failed.
    const std::vector<ServiceError> failures = SettleReplaces(t.machine);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].fileName(), "B.TGA");
    EXPECT_EQ(t.ReadText("A.TGA"), "new");
    EXPECT_EQ(t.ReadText("C.TGA"), "new");
    EXPECT_TRUE(std::filesystem::is_directory(t.Path("B.TGA")));
    // The new content of the failed file is given up, and its temporary file removed.
    EXPECT_EQ(TemporaryFiles(t), std::vector<std::string>{});
}

TEST(GroupedReplaces, EveryFailingFileOfAGroupIsReportedEvenWhenTheGroupSettledOnItsOwn) {
    test::TestSession t;
    for (const char* name : {"A.TGA", "B.TGA", "C.TGA"}) t.WriteFile(name, "old");
    GroupedReplaces grouped(t.machine);
    for (const char* name : {"A.TGA", "B.TGA", "C.TGA"}) Write(t.machine, name, "new");
    // B.TGA is left alone, so the write that reopens it can succeed while its group's other two
    // files fail.
    for (const char* name : {"A.TGA", "C.TGA"}) {
        std::filesystem::remove(t.Path(name));
        std::filesystem::create_directory(t.Path(name));
    }
    // Opening a waiting name again settles the group before the batch asks for it.
    Write(t.machine, "B.TGA", "newer");
    std::vector<std::string> failed;
    // The failures happened while B.TGA was being reopened. They were kept for this call, which
    // also settles the second write of B.TGA.
    for (const ServiceError& e : SettleReplaces(t.machine)) failed.push_back(e.fileName());
    EXPECT_EQ(failed, (std::vector<std::string>{"A.TGA", "C.TGA"}));
    EXPECT_EQ(t.ReadText("B.TGA"), "newer");
    EXPECT_TRUE(SettleReplaces(t.machine).empty()) << "a failure is reported once";
    EXPECT_EQ(TemporaryFiles(t), std::vector<std::string>{});
}

}  // namespace
}  // namespace zv
