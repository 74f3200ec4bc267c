// SPDX-License-Identifier: MIT
#include "platform/listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <limits>

#include "platform/machine.h"
#include "support/service_errors.h"
#include "support/test_session.h"

namespace zv {
namespace {

using test::FailsWith;
using Names = std::vector<std::string>;

// A limit no folder reaches, so nothing is cut from the list.
constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

Names Listed(const Machine& m, std::string_view extension, std::size_t keep = kAll) {
    return ListFiles(m, extension, keep).names;
}

TEST(ListFiles, ListsByNameWithoutCaseThenCaseVariantsInAFixedOrder) {
    test::TestSession t;
    for (const char* name : {"zeta.bmp", "Alpha.BMP", "beta.Bmp", "_under.bmp", "10.bmp", "9.bmp",
                             "alpha.txt", "a.b.bmp", "ALPHA2.bmp", "x.bmp.txt", "bmp", ".bmp", "Alpha.bmp"}) {
        t.WriteFile(name, "");
    }
    // Names compare character by character, so 10 comes before 9. Letters compare as capitals,
    // which puts '_' after them, and '.' precedes digits, so Alpha.bmp comes before ALPHA2.bmp.
    // Names equal but for case follow their bytes, hence .BMP before .bmp. A bare "bmp" or ".bmp"
    // does not count as a file with the extension.
    EXPECT_EQ(Listed(t.machine, "BMP"), (Names{"10.bmp", "9.bmp", "a.b.bmp", "Alpha.BMP", "Alpha.bmp",
                                               "ALPHA2.bmp", "beta.Bmp", "zeta.bmp", "_under.bmp"}));
    // Only the last extension counts: x.bmp.txt is a txt file.
    EXPECT_EQ(Listed(t.machine, "txt"), (Names{"alpha.txt", "x.bmp.txt"}));
}

TEST(ListFiles, ListsEveryMatchingFileWhateverTheCount) {
    for (int count : {0, 17, 850}) {
        SCOPED_TRACE(count);
        test::TestSession t;
        Names expected;
        for (int i = 0; i < count; ++i) {
            char name[16];
            // Three digits with leading zeros make the order of the names that of the numbers, so
            // expected needs no sorting; the alternating case must not disturb it.
            std::snprintf(name, sizeof name, i % 2 ? "P%03d.TGA" : "p%03d.tga", i);
            t.WriteFile(name, "");
            expected.push_back(name);
            // A decoy with TGA in the middle of its name, which must be neither listed nor
            // counted.
            t.WriteFile(std::string(name) + ".bmp", "");
        }
        const FolderListing listing = ListFiles(t.machine, "TGA", kAll);
        EXPECT_EQ(listing.names, expected);
        EXPECT_EQ(listing.matching, static_cast<std::size_t>(count));
    }
}

// Keeping the first names of a large folder gives exactly the start of the whole
// list, and counts the rest: the names are made in no order, with case variants of
// one name on both sides of the cut.
TEST(ListFiles, KeepsTheStartOfTheWholeListAndCountsTheRest) {
    test::TestSession t;
    for (int i = 0; i < 300; ++i) {
        char name[16];
        // 137 and 300 have no common factor, so the 300 steps hit each number from 0 to 299 once,
        // in scrambled order.
        std::snprintf(name, sizeof name, "n%03d.bmp", (i * 137) % 300);
        t.WriteFile(name, "");
        // Every third step adds a capital variant, 100 in all, which makes 400 files. These are
        // the numbers divisible by 3, so each three numbers give four names.
        if (i % 3 == 0) {
            name[0] = 'N';
            t.WriteFile(name, "");
        }
    }
    const Names whole = Listed(t.machine, "bmp");
    ASSERT_EQ(whole.size(), 400u);
    // Keeping 157 cuts between two variants: 156 names cover the numbers 0 to 116, the next is
    // N117.bmp, and n117.bmp is dropped. Keeping 1 splits N000.bmp from n000.bmp in the same way,
    // and 401 asks for more than there is.
    for (std::size_t keep : {0, 1, 150, 157, 399, 400, 401}) {
        SCOPED_TRACE(keep);
        const FolderListing listing = ListFiles(t.machine, "BMP", keep);
        EXPECT_EQ(listing.names,
                  Names(whole.begin(), whole.begin() + static_cast<long>(std::min<std::size_t>(keep, 400))));
        EXPECT_EQ(listing.matching, 400u);
    }
}

// Bytes past ASCII order as unsigned values, after every ASCII letter, both in the
// names kept and in the name that is weighed against the last of them.
TEST(ListFiles, BytesPastAsciiComeAfterAsciiWhereverTheListIsCut) {
    test::TestSession t;
    // Were bytes compared as signed values, 0xC3 and 0xE2 would be negative and come before "a".
    // Case is ignored for ASCII letters only: the names starting 0xC3 0x84 and 0xC3 0xA4 are
    // ordered by their second byte.
    const Names whole{"a.bmp", "Z.bmp", "\xc3\x84.bmp", "\xc3\xa4.bmp", "\xc3\xa4x.bmp", "\xe2\x82\xac.bmp"};
    for (auto it = whole.rbegin(); it != whole.rend(); ++it) t.WriteFile(*it, "");
    for (std::size_t keep = 0; keep <= whole.size(); ++keep) {
        SCOPED_TRACE(keep);
        EXPECT_EQ(Listed(t.machine, "bmp", keep),
                  Names(whole.begin(), whole.begin() + static_cast<long>(keep)));
    }
}

TEST(ListFiles, ListsRegularFilesAndLinksToThemOnly) {
    test::TestSession t;
    t.WriteFile("real.bmp", "");
    // A relative link target is looked up from the link's own folder, so this one leads to the
    // file just written.
    std::filesystem::create_symlink("real.bmp", t.Path("link.bmp"));
    std::filesystem::create_symlink("nowhere.bmp", t.Path("dangling.bmp"));
    std::filesystem::create_directory(t.Path("x.bmp"));
    std::filesystem::create_symlink("x.bmp", t.Path("folderlink.bmp"));
    // A pipe has the right name but is no regular file.
    ASSERT_EQ(mkfifo(t.Path("pipe.bmp").c_str(), 0600), 0);
    const FolderListing listing = ListFiles(t.machine, "bmp", kAll);
    EXPECT_EQ(listing.names, (Names{"link.bmp", "real.bmp"}));
    EXPECT_EQ(listing.matching, 2u);
}

TEST(ListFiles, AReadOnlyFolderListsAndNothingIsWrittenIntoIt) {
    test::TestSession t;
    t.WriteFile("a.bmp", "");
    t.WriteFile("B.BMP", "");
    const Names before = t.Entries();
    // Without write permission the folder can still be read and entered, but no entry can be
    // created or removed.
    std::filesystem::permissions(t.folder(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(Listed(t.machine, "bmp"), (Names{"a.bmp", "B.BMP"}));
    // Write permission is given back before the session ends, since entries cannot be deleted from
    // the folder without it.
    std::filesystem::permissions(t.folder(), std::filesystem::perms::owner_all);
    EXPECT_EQ(t.Entries(), before);
}

TEST(ListFiles, AFolderThatCannotBeReadIsAServiceFailure) {
    test::TestSession t;
    // This folder was never created. The error must name the folder itself, not the extension
    // asked for.
    t.machine.folder = t.Path("missing");
    EXPECT_TRUE(
        FailsWith([&] { ListFiles(t.machine, "bmp", kAll); }, kPathNotFound, t.Path("missing").string()));
}

}  // namespace
}  // namespace zv
