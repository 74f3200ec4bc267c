// SPDX-License-Identifier: MIT
// "/": the list of a large folder narrowed to the names that match a pattern.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/browser_fixture.h"
#include "platform/keys.h"

namespace zv {
namespace {

std::string Name(int k) {
    char name[16];
    std::snprintf(name, sizeof name, "F%04d.BMP", k);
    return name;
}

int Listed(const BrowserState& b) { return (b.pageCount - 1) * kSlots + b.lastPageCount; }

class NameFilter : public ::testing::Test {
   protected:
    void SetUp() override {
        for (int k = 0; k < 2000; ++k) f.t.WriteFile(Name(k), "");
        f.Start();
    }
    // "/", Backspace over what the prompt holds, the pattern's letters, and `end`.
    void Filter(const std::string& pattern, const std::string& end = key::Enter) {
        std::vector<std::string> keys{"/"};
        for (std::size_t i = 0; i < f.b.nameFilter.size(); ++i) keys.push_back(key::Backspace);
        for (char c : pattern) keys.push_back(std::string(1, c));
        keys.push_back(end);
        const auto before = f.display.polls;
        for (const std::string& k : keys) f.display.AddKey(k);
        EXPECT_TRUE(RunTurn(f.t.s));
        EXPECT_EQ(f.display.polls - before, keys.size());
    }
    test::BrowserFixture f;
};

TEST_F(NameFilter, ListsTheFirst800NamesThatMatchInAnyLetterCase) {
    ASSERT_EQ(FileNameAt(f.b, 10, 80), Name(799));

    Filter("f1*");
    EXPECT_EQ(Listed(f.b), 800);
    EXPECT_EQ(FileNameAt(f.b, 1, 1), Name(1000));
    EXPECT_EQ(FileNameAt(f.b, 10, 80), Name(1799));
    EXPECT_EQ(f.StatusLine(), test::StatusRow("800 of 1000 BMP files listed"));
    EXPECT_EQ(test::RowUtf8(f.text, 1, 3, 12), " Names: f1* ");

    Filter("*1?99*");
    EXPECT_EQ(Listed(f.b), 10);
    EXPECT_EQ(FileNameAt(f.b, 1, 1), Name(1099));
    EXPECT_EQ(FileNameAt(f.b, 1, 10), Name(1999));
    EXPECT_EQ(f.StatusLine(), test::StatusRow("10 BMP files match *1?99*"));

    // Without wildcards, the names that contain the text.
    Filter("f1999");
    EXPECT_EQ(Listed(f.b), 1);
    EXPECT_EQ(f.StatusLine(), test::StatusRow("1 BMP file matches f1999"));

    Filter("nothing");
    EXPECT_EQ(Listed(f.b), 0);
    EXPECT_EQ(f.StatusLine(), test::StatusRow("No BMP files match nothing"));
}

TEST_F(NameFilter, EscOrAnEmptyPatternListsEveryNameAgain) {
    for (const std::string& end : {key::Esc, key::Enter}) {
        SCOPED_TRACE(end == key::Esc ? "Esc" : "empty pattern");
        Filter("*1?99*");
        ASSERT_EQ(Listed(f.b), 10);
        Filter(end == key::Esc ? "abc" : "", end);
        EXPECT_EQ(f.b.nameFilter, "");
        EXPECT_EQ(Listed(f.b), 800);
        EXPECT_EQ(FileNameAt(f.b, 1, 1), Name(0));
        // The title bar is the frame again.
        EXPECT_EQ(test::RowUtf8(f.text, 1, 3, 4), "════");
        EXPECT_EQ(f.StatusLine(), test::StatusRow("800 of 2000 BMP files listed"));
    }
}

// Tags stay with the names that stay listed; the cursor with its file where it can.
TEST_F(NameFilter, TheCursorAndTheTagsStayWithTheirNames) {
    Filter("*1?99*");
    f.Turn({key::Down});  // F1199
    f.Turn({"T"});        // F1199 tagged, the cursor on F1299
    Filter("f1*");
    EXPECT_EQ(FileNameAt(f.b, f.b.page, f.b.slot), Name(1299));
    EXPECT_TRUE(f.Highlighted(f.b.slot));
    EXPECT_EQ(f.b.taggedCount, 1);
    EXPECT_EQ(TagAt(f.b, 3, 40), 1);  // F1199 is the 200th name
    EXPECT_EQ(FileNameAt(f.b, 3, 40), Name(1199));
}

// A tag on a name the pattern leaves out waits for the name to be listed again, so
// files tagged under two patterns are all tagged once every name is listed; a file
// that goes meanwhile loses its tag.
TEST_F(NameFilter, ATagLeftOutByThePatternComesBackWithItsName) {
    f.Turn({"T"});  // F0000, the cursor on F0001
    f.Turn({"T"});  // F0001
    Filter("*1?99*");
    EXPECT_EQ(f.b.taggedCount, 0);
    f.Turn({"T"});  // F1099
    std::filesystem::remove(f.t.Path(Name(1)));
    Filter("f1*");  // F0001 found gone here
    f.t.WriteFile(Name(1), "");
    Filter("", key::Esc);
    EXPECT_EQ(TagAt(f.b, 1, 1), 1);  // F0000
    EXPECT_EQ(TagAt(f.b, 1, 2), 0) << "F0001 went while it was left out";
    EXPECT_EQ(f.b.taggedCount, 1);

    Filter("f10*");
    EXPECT_EQ(FileNameAt(f.b, 2, 20), Name(1099));
    EXPECT_EQ(TagAt(f.b, 2, 20), 1);
    EXPECT_EQ(f.b.taggedCount, 1);

    // F3 forgets them all.
    f.Turn({key::F3, key::Enter});
    Filter("", key::Esc);
    EXPECT_EQ(f.b.taggedCount, 0);
    EXPECT_TRUE(f.b.unlistedTags.empty());
}

}  // namespace
}  // namespace zv
