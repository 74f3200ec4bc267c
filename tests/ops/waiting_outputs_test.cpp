// SPDX-License-Identifier: MIT
// A convert worker's waiting outputs: each failure found when they are put in place
// belongs to the file whose output it names, even from a group the file services
// settled on their own.
#include "ops/waiting_outputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>

#include "platform/files.h"
#include "platform/machine.h"
#include "platform/unfinished_files.h"
#include "support/test_session.h"

namespace zv {
namespace {

void Write(Machine& m, const std::string& name, const std::string& text) {
    OpenBinaryOut(m, name);
    WriteAt(m, 1, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    CloseAll(m);
}

TEST(WaitingOutputs, ASettleFailureBelongsToTheFileWhoseOutputItNames) {
    test::TestSession t;
    for (const char* name : {"A.TGA", "B.TGA", "C.TGA"}) t.WriteFile(name, "old");
    GroupedReplaces grouped(t.machine);
    WaitingOutputs waiting;
    Write(t.machine, "A.TGA", "new");
    waiting.files.push_back({7, "A.TGA"});
    Write(t.machine, "B.TGA", "new");
    waiting.files.push_back({8, "B.TGA"});
    // B's name is taken by a folder before its replace is put in place.
    std::filesystem::remove(t.Path("B.TGA"));
    std::filesystem::create_directories(t.Path("B.TGA") / "inside");
    OpenBinary(t.machine, "a.tga");  // a waiting name read: the group settles on its own
    CloseAll(t.machine);
    Write(t.machine, "C.TGA", "new");
    waiting.files.push_back({9, "C.TGA"});
    EXPECT_TRUE(HoldsOutput(waiting, "c.tga"));

    const SettledOutputs settled = SettleOutputs(t.machine, waiting);
    ASSERT_EQ(settled.files.size(), 3u);
    EXPECT_EQ(settled.files[0].index, 7u);
    EXPECT_FALSE(settled.files[0].failure);
    EXPECT_EQ(settled.files[1].index, 8u);
    ASSERT_TRUE(settled.files[1].failure);
    EXPECT_EQ(settled.files[1].failure->fileName(), "B.TGA");
    EXPECT_FALSE(settled.files[2].failure);
    EXPECT_TRUE(settled.others.empty());
    EXPECT_TRUE(waiting.files.empty());
    EXPECT_EQ(t.ReadText("A.TGA"), "new");
    EXPECT_EQ(t.ReadText("C.TGA"), "new");
    EXPECT_TRUE(std::filesystem::is_directory(t.Path("B.TGA") / "inside"));
    for (const std::string& name : t.Entries())
        EXPECT_FALSE(IsTemporaryName(name)) << "left behind: " << name;
}

}  // namespace
}  // namespace zv
