// SPDX-License-Identifier: MIT
// Where the program starts: the folder or file named on its command line, what the
// terminal's title says, and a folder without files of the type listed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zorvane_fixture.h"

namespace zv::test {
namespace {

class ZorvaneStart : public Zorvane {};

// The title the terminal is given for a folder and type.
std::string TitleBytes(const std::string& folder, const std::string& type) {
    return "\x1b]2;Zorvane \xE2\x80\x94 " + folder + " (" + type + ")\x07";
}

TEST_F(ZorvaneStart, OpensTheFolderOrTheFileNamed) {
    std::filesystem::create_directory(folder.path() / "pics");
    for (const char* name : {"A.BMP", "B.TGA", "C.TGA", "D.TGA"})
        WriteFileText(folder.path() / "pics", name, "");
    WriteFileText(folder.path(), "HERE.BMP", "");
    const std::string pics = (folder.path() / "pics").string();
    struct Case {
        std::vector<std::string> args;
        std::string type;
        int cursorRow;  // of the first grid column
        std::string name;
    };
    const Case kCases[] = {
        {{"pics"}, "BMP", 2, "A.BMP"},
        {{"pics/"}, "BMP", 2, "A.BMP"},
        {{"pics/C.TGA"}, "TGA", 3, "C.TGA"},
        {{"--terminal", pics + "/D.TGA"}, "TGA", 4, "D.TGA"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.args.back());
        Options o;
        o.arguments = c.args;
        StartBrowser(o);
        ASSERT_TRUE(term->WaitUntil([&] {
            return term->Text(c.cursorRow, 5, static_cast<int>(c.name.size())) == c.name &&
                   term->Cell(c.cursorRow, 5).bg == VgaColour(kWhite);
        })) << term->Screen();
        EXPECT_FALSE(term->Contains("HERE.BMP")) << "the current folder is not listed";
        EXPECT_TRUE(StatusShows("Zorvane"));
        EXPECT_NE(term->output().find(TitleBytes(pics, c.type)), std::string::npos);
        QuitWithEscThenY();
    }
}

// The terminal's own title is saved before ours and given back at the end; inside
// tmux or GNU screen nothing of titles is sent.
TEST_F(ZorvaneStart, TitleIsSavedSetAndGivenBack) {
    const std::string here = folder.path().string();
    StartBrowser();
    QuitWithEscThenY();
    const std::string& out = term->output();
    const std::size_t save = out.find("\x1b[22;0t"), title = out.find(TitleBytes(here, "BMP")),
                      restore = out.rfind("\x1b[23;0t");
    ASSERT_NE(save, std::string::npos);
    ASSERT_NE(title, std::string::npos);
    ASSERT_NE(restore, std::string::npos);
    EXPECT_LT(save, title);
    EXPECT_LT(title, restore);

    for (const std::vector<std::string>& env : {std::vector<std::string>{"TMUX=/tmp/tmux-1/default,1,0"},
                                                std::vector<std::string>{"STY=1.pts-0.host"}}) {
        SCOPED_TRACE(env[0]);
        Options o;
        o.env = env;
        StartBrowser(o);
        QuitWithEscThenY();
        EXPECT_EQ(term->output().find("\x1b]2;"), std::string::npos);
        EXPECT_EQ(term->output().find("\x1b[22;0t"), std::string::npos);
        EXPECT_EQ(term->output().find("\x1b[23;0t"), std::string::npos);
    }
}

TEST_F(ZorvaneStart, AnEmptyListSaysSo) {
    WriteFileText(folder.path(), "ONLY.TGA", "");
    StartBrowser();
    EXPECT_TRUE(StatusShows("No BMP files here")) << term->Screen();
    term->Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(3)));
    ASSERT_TRUE(term->WaitForText("BSV - BSave")) << term->Screen();
    term->Key(VTERM_KEY_DOWN);
    term->Key(VTERM_KEY_DOWN);
    term->Key(VTERM_KEY_ENTER);
    EXPECT_TRUE(StatusShows("No BSV files here")) << term->Screen();
    QuitWithEscThenY();
}

}  // namespace
}  // namespace zv::test
