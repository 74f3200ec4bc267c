// SPDX-License-Identifier: MIT
// The zorvane program in a real terminal: started on a pseudo-terminal at 80 x 25 in
// a folder of its own, keys sent as a terminal sends them, the screen read back
// through libvterm.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "zorvane_fixture.h"

namespace zv::test {
namespace {

TEST_F(Zorvane, StartsWithTheBrowserScreen) {
    AddFiles(3);
    StartBrowser();
    term->Settle();
    EXPECT_TRUE(term->altScreen());
    EXPECT_FALSE(term->cursorVisible());
    // The start-up questions are asked on the alternate screen, where a terminal that
    // shows one of them as text shows it out of the shell's sight.
    const std::string& sent = term->output();
    EXPECT_LT(sent.find("\x1b[?1049h"), sent.find("\x1b[c"));
    // The frame.
    EXPECT_EQ(term->Cell(1, 1).text, "╔");
    EXPECT_EQ(term->Cell(1, 80).text, "╗");
    EXPECT_EQ(term->Cell(24, 1).text, "╚");
    EXPECT_EQ(term->Cell(24, 80).text, "╝");
    EXPECT_EQ(term->Cell(19, 1).text, "╠");
    EXPECT_EQ(term->Cell(1, 57).text, "╡");
    EXPECT_EQ(term->Cell(1, 75).text, "╞");
    EXPECT_EQ(term->Text(1, 58, 18), "  Page 1 of 1    ╞");
    // The legend and the status line.
    EXPECT_EQ(term->Text(20, 5, 9), "F1 - Help");
    EXPECT_EQ(term->Text(21, 65, 10), "F8 - Scale");
    EXPECT_EQ(term->Text(25, 1, 8), " Zorvane");
    // Colours.
    EXPECT_TRUE(Shows(term->Cell(1, 1), kYellow, kBlue));
    EXPECT_TRUE(Shows(term->Cell(10, 40), kYellow, kBlue));
    EXPECT_TRUE(Shows(term->Cell(25, 2), kBrightWhite, kRed));
    EXPECT_TRUE(Shows(term->Cell(25, 80), kBrightWhite, kRed));  // the last cell of the screen too
    // The names of the folder, the first under the highlight bar.
    EXPECT_EQ(term->Text(2, 5, 8), "F001.BMP");
    EXPECT_TRUE(Shows(term->Cell(2, 5), 0, kWhite));
    EXPECT_EQ(term->Text(4, 5, 8), "F003.BMP");
}

TEST_F(Zorvane, ShowsTheRichestColoursTheTerminalHas) {
    struct Case {
        const char* type;
        const char* colourTerm;
    };
    // xterm-256color has 24-bit colour by chafa's database, announced or not; the
    // xterm and tmux descriptions have 8 and 256, but the terminal (libvterm) answers
    // that it keeps a 24-bit colour. Indexed colours where nothing says 24-bit are
    // the display's own tests (terminal_display_test.cpp).
    const Case kCases[] = {
        {"xterm-256color", "truecolor"}, {"xterm-256color", ""}, {"xterm", ""}, {"tmux-256color", ""}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.colourTerm);
        Options o;
        o.type = c.type;
        o.colourTerm = c.colourTerm;
        StartBrowser(o);
        term->Settle();
        CellLook inside = term->Cell(10, 40), frame = term->Cell(1, 1), status = term->Cell(25, 2);
        EXPECT_FALSE(inside.bgIndex.has_value());
        EXPECT_EQ(inside.bg, (Rgb{0, 0, 170}));
        EXPECT_EQ(frame.fg, (Rgb{255, 255, 85}));
        EXPECT_EQ(status.bg, (Rgb{170, 0, 0}));
        EXPECT_EQ(status.fg, (Rgb{255, 255, 255}));
        term->Key(VTERM_KEY_ESCAPE);
        term->Char('y');
        EXPECT_EQ(term->WaitExit(), 0);
    }
}

TEST_F(Zorvane, ArrowsAndPageKeysMoveTheCursor) {
    AddFiles(81);  // two pages, the second with one name
    StartBrowser();
    ASSERT_TRUE(term->WaitForText("Page 1 of 2"));
    term->Key(VTERM_KEY_DOWN);
    ASSERT_TRUE(term->WaitUntil([&] { return Shows(term->Cell(3, 5), 0, kWhite); })) << term->Screen();
    EXPECT_TRUE(Shows(term->Cell(2, 5), kYellow, kBlue));
    term->Key(VTERM_KEY_RIGHT);  // one grid column to the right: slot 18
    ASSERT_TRUE(term->WaitUntil([&] { return Shows(term->Cell(3, 20), 0, kWhite); })) << term->Screen();
    EXPECT_EQ(term->Text(3, 20, 8), "F018.BMP");
    term->Key(VTERM_KEY_PAGEDOWN);
    ASSERT_TRUE(term->WaitForText("Page 2 of 2")) << term->Screen();
    EXPECT_TRUE(term->WaitForText("F081.BMP"));
    term->Key(VTERM_KEY_PAGEUP);
    EXPECT_TRUE(term->WaitForText("Page 1 of 2")) << term->Screen();
}

TEST_F(Zorvane, F3OpensTheTypeDialogAndEnterClosesIt) {
    AddFiles(2);
    WriteFileText(folder.path(), "SHOT.BSV", "");
    StartBrowser();
    term->Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(3)));
    ASSERT_TRUE(term->WaitForText("File Type")) << term->Screen();
    ASSERT_TRUE(term->WaitForText("BSV - BSave")) << term->Screen();
    EXPECT_EQ(term->Text(10, 30, 12), "BMP - Bitmap");
    EXPECT_TRUE(Shows(term->Cell(8, 20), kYellow, 11));
    term->Key(VTERM_KEY_DOWN);
    term->Key(VTERM_KEY_DOWN);
    term->Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(term->WaitUntil([&] { return !term->Contains("File Type"); })) << term->Screen();
    EXPECT_TRUE(term->WaitForText("SHOT.BSV")) << term->Screen();
    EXPECT_FALSE(term->Contains("F001.BMP"));
}

TEST_F(Zorvane, EscThenNStaysEscThenYQuitsAndGivesTheTerminalBack) {
    StartBrowser();
    term->Key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(StatusShows("Quit Y/N :")) << term->Screen();
    term->Char('n');
    ASSERT_TRUE(term->WaitUntil([&] { return term->Row(25) == std::string(80, ' '); })) << term->Screen();
    EXPECT_FALSE(term->WaitExit(std::chrono::milliseconds{300}).has_value());

    QuitWithEscThenY();
}

TEST_F(Zorvane, ASmallTerminalAsksToBeEnlargedAndCarriesOnWhenItIs) {
    AddFiles(1);  // a list, so that the status line shows the title
    Start(Sized(20, 60));
    ASSERT_TRUE(term->WaitForText("Please enlarge the terminal")) << term->Screen();
    EXPECT_TRUE(term->WaitForText("(now 60 x 20).")) << term->Screen();
    EXPECT_TRUE(term->Contains("80 x 24"));
    EXPECT_TRUE(term->Contains("Esc then Y quits."));
    // The terminal was asked once to take the size the screen needs.
    EXPECT_NE(term->output().find("\x1b[8;25;80t"), std::string::npos);
    // Keys typed meanwhile would act unseen: they are dropped.
    term->Char('d');
    term->Char('y');
    term->Settle();
    term->Resize(25, 80);
    ASSERT_TRUE(StatusShows("Zorvane")) << term->Screen();
    EXPECT_TRUE(term->Contains("Page 1 of 1"));
    EXPECT_EQ(term->Cell(1, 1).text, "╔");
    EXPECT_FALSE(term->Contains("enlarge"));
    // Larger still: the screen stands in the middle, whole.
    term->Resize(35, 100);
    ASSERT_TRUE(term->WaitUntil([&] { return term->Text(30, 12, 7) == "Zorvane"; })) << term->Screen();
    EXPECT_EQ(term->Cell(6, 11).text, "╔");
    EXPECT_EQ(term->Cell(30, 90).bg, VgaColour(kRed));
    EXPECT_NE(term->Cell(30, 91).bg, VgaColour(kRed));  // beside the screen: the terminal's own
}

TEST_F(Zorvane, EndingSignalsGiveTheTerminalBack) {
    struct Case {
        const char* name;
        int signal;  // 0: Ctrl-C typed
        int status;
    };
    const Case kCases[] = {{"SIGTERM", SIGTERM, 143}, {"SIGHUP", SIGHUP, 129}, {"Ctrl-C", 0, 130}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StartBrowser();
        if (c.signal)
            term->Signal(c.signal);
        else
            term->Char('c', VTERM_MOD_CTRL);
        EXPECT_EQ(term->WaitExit(), c.status);
        ExpectRestored();
    }
}

// Quitting, or an ending signal.
struct Ending {
    const char* name;
    int signal;  // 0: Esc then Y
    int status;
};
constexpr Ending kEndings[] = {{"Esc then Y", 0, 0}, {"SIGTERM", SIGTERM, 143}};

TEST_F(Zorvane, AWindowAskedToGrowIsAskedBackToItsSizeAtTheEnd) {
    for (const Ending& e : kEndings) {
        SCOPED_TRACE(e.name);
        StartBrowser(Sized(24, 80));
        ASSERT_NE(term->output().find("\x1b[8;25;80t"), std::string::npos);
        const std::size_t before = term->output().size();
        if (e.signal) {
            term->Signal(e.signal);
            EXPECT_EQ(term->WaitExit(), e.status);
        } else {
            QuitWithEscThenY(24);
        }
        EXPECT_NE(term->output().find("\x1b[8;24;80t", before), std::string::npos);
    }
}

TEST_F(Zorvane, WithoutAnAlternateScreenTheScreenIsClearedAtTheEnd) {
    for (const Ending& e : kEndings) {
        SCOPED_TRACE(e.name);
        Options console;
        console.type = "linux";  // no alternate screen in its description
        // For the console the terminal library loads the console's mouse library and
        // unloads it at the end, leaving one allocation of that library's that a leak
        // checker (in the sanitizer build) can no longer name, and so reports.
        console.env = {"LSAN_OPTIONS=detect_leaks=0"};
        StartBrowser(console);
        EXPECT_FALSE(term->altScreen());
        if (e.signal) {
            term->Signal(e.signal);
        } else {
            term->Key(VTERM_KEY_ESCAPE);
            ASSERT_TRUE(StatusShows("Quit Y/N :")) << term->Screen();
            term->Char('y');
        }
        EXPECT_EQ(term->WaitExit(), e.status);
        for (int row = 1; row <= 25; ++row) EXPECT_EQ(term->Row(row), std::string(80, ' ')) << term->Screen();
    }
}

TEST_F(Zorvane, SuspendGivesTheTerminalBackAndContinueRedraws) {
    Options job;
    job.jobControl = true;
    AddFiles(1);  // a list, so that the status line shows the title
    StartBrowser(job);
    term->Char('z', VTERM_MOD_CTRL);
    // Stopped, and the terminal given back to the shell, as a shell does before its
    // prompt: only then does the user type.
    ASSERT_TRUE(term->WaitUntil([&] { return term->Stopped() && !term->ProgramInForeground(); }))
        << term->Screen();
    term->Settle();
    ExpectRestored();
    term->ContinueInForeground();
    ASSERT_TRUE(term->WaitUntil([&] { return term->altScreen() && term->Contains("Zorvane"); }))
        << term->Screen();
    EXPECT_EQ(term->Cell(1, 1).text, "╔");
    EXPECT_FALSE(term->cursorVisible());
    // Keys and the mouse work again.
    term->Click(20, 48);  // F3 - Mask
    ASSERT_TRUE(term->WaitForText("BMP - Bitmap")) << term->Screen();
    term->Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(term->WaitUntil([&] { return !term->Contains("File Type"); })) << term->Screen();
    QuitWithEscThenY();
}

TEST_F(Zorvane, ASignalWhileStoppedEndsTheProgramWithoutWritingToTheShellsTerminal) {
    Options job;
    job.jobControl = true;
    StartBrowser(job);
    term->Char('z', VTERM_MOD_CTRL);
    // Stopped, and the terminal given back to the shell, as a shell does before its
    // prompt: only then does the user type.
    ASSERT_TRUE(term->WaitUntil([&] { return term->Stopped() && !term->ProgramInForeground(); }))
        << term->Screen();
    term->Settle();
    const std::size_t before = term->received();
    // What a shell's kill does to a stopped job: the signal, then a continue.
    term->Signal(SIGTERM);
    term->Signal(SIGCONT);
    EXPECT_EQ(term->WaitExit(), 143);
    EXPECT_EQ(term->received(), before);  // not a byte into the shell's screen
    ExpectRestored();
}

TEST_F(Zorvane, ASignalBeforeTheTerminalHasAnsweredStillGivesItBack) {
    // The questions at start-up wait for answers; a terminal that does not give them
    // (here: nothing reads the pty yet) leaves the program waiting with the screen
    // modes already set. A signal then must still give the terminal back.
    Start({});
    const auto deadline = std::chrono::steady_clock::now() + PtyTerminal::kDeadline;
    while ((term->Modes().c_lflag & ICANON) && std::chrono::steady_clock::now() < deadline) usleep(200);
    ASSERT_FALSE(term->Modes().c_lflag & ICANON);
    term->Signal(SIGTERM);
    EXPECT_EQ(term->WaitExit(), 143);
    ExpectRestored();
}

TEST_F(Zorvane, AFolderThatCannotBeReadEndsWithAMessage) {
    chmod(folder.path().c_str(), 0311);  // enter, but not list
    constexpr uid_t kNobody = 65534;     // root reads any folder: run as another user
    Options other;
    other.user = kNobody;
    Start(other);
    EXPECT_EQ(term->WaitExit(), 1);
    EXPECT_TRUE(term->Contains("zorvane: cannot read the current folder")) << term->Screen();
    EXPECT_FALSE(term->altScreen());
    chmod(folder.path().c_str(), 0700);
}

}  // namespace
}  // namespace zv::test
