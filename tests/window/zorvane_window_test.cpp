// SPDX-License-Identifier: MIT
// The zorvane program in a window on a private X server: started without a terminal it
// opens its window, keys typed with xdotool drive the browser, and both Esc then Y and
// the window's close end it with status 0.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include "app/browser.h"
#include "image/formats.h"
#include "platform/keys.h"
#include "platform/window/font_hex.h"
#include "records/session.h"
#include "support/picture_files.h"
#include "support/test_session.h"
#include "ui/main_screen.h"
#include "ui/menu_dialog.h"
#include "view/scaled_preview.h"
#include "window_fixture.h"

namespace zv::test {
namespace {

using namespace std::chrono_literals;

class ZorvaneWindow : public ::testing::Test {
   protected:
    // A 320 x 200 snapshot of one colour, and the window program started on it.
    void LaunchOnASnapshot(XServer* server) {
        std::vector<std::uint8_t> grab = {0x00, 0x0A, 200, 0};
        grab.resize(4 + 320 * 200, 5);
        WriteFileBytes(folder.path(), "SHOT.BSV", MakeBsv(grab));
        WriteFileText(folder.path(), "SHOT.PAL", MakePal(1));
        Launch(server, ZV_WINDOW_BINARY, {(folder.path() / "SHOT.BSV").string()});
    }
    void Launch(XServer* server, const char* program, std::vector<std::string> args = {}) {
        server_ = server;
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string display = "DISPLAY=" + server->name();
        std::vector<std::string> variables = {display, "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
        // A sanitizer build's settings reach the program too.
        if (const char* asan = std::getenv("ASAN_OPTIONS"))
            variables.push_back(std::string("ASAN_OPTIONS=") + asan);
        std::vector<char*> env;
        for (auto& v : variables) env.push_back(v.data());
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
        // No terminal: standard input and output are not one.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        ASSERT_EQ(posix_spawn(&pid_, program, &actions, nullptr, argv.data(), env.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        window = FindWindow(server->connection(), "Zorvane", 20s);
        ASSERT_NE(window, 0u) << "no window";
        ASSERT_TRUE(XdoTool(*server, {"windowfocus", "--sync", std::to_string(window)}));
    }

    // The exit status, once the program has ended within `wait`.
    std::optional<int> ExitStatus(std::chrono::milliseconds wait = 10s) {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }

    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Waits until the window shows the screen of `expected` (the same folder browsed on
    // the headless display with the same keys).
    ::testing::AssertionResult ShowsSoon(const TextScreen& expected) {
        std::string error;
        const auto font = LoadHexFont(kUnifontPath, &error);
        if (!font) return ::testing::AssertionFailure() << error;
        RgbFrame frame;
        RenderText(expected, *font, frame);
        ::testing::AssertionResult last = ::testing::AssertionFailure() << "no picture";
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < end) {
            const auto grab = GrabWindow(server_->connection(), window);
            if (grab && (last = WindowShows(*grab, frame))) return last;
            std::this_thread::sleep_for(50ms);
        }
        return last;
    }

    // The browser's screen after these keys, as the model has it; then, if given, what
    // `open` draws over it (a dialog or prompt, as it stands while it waits).
    TextScreen ModelAfter(const std::vector<std::string>& keys, void (*open)(Session&) = nullptr) {
        TestSession t;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::copy(entry.path(), t.folder() / entry.path().filename());
        StartBrowser(t.s);
        for (const std::string& k : keys) t.display.AddKey(k);
        while (t.display.pendingKeys() > 0) RunTurn(t.s);
        if (open != nullptr) open(t.s);
        return t.machine.text;
    }

    TempFolder folder;
    unsigned long window = 0;

   private:
    XServer* server_ = nullptr;
    pid_t pid_ = -1;
};

TEST_F(ZorvaneWindow, KeysDriveTheBrowserAndEscThenYEndsIt) {
    ZV_NEED_X_SERVER(server);
    for (const char* name : {"FIRST.BMP", "ONE.TGA", "TWO.TGA", "THREE.TGA"})
        WriteFileText(folder.path(), name, "");
    Launch(server, ZV_BINARY);  // zorvane itself: no terminal, so the window
    EXPECT_TRUE(ShowsSoon(ModelAfter({})));

    // F3, Down, Enter: the TGA list, the cursor then one name down.
    ASSERT_TRUE(XdoTool(*server, {"key", "--delay", "40", "F3", "Down", "Return", "Down"}));
    EXPECT_TRUE(ShowsSoon(ModelAfter({key::F3, key::Down, key::Enter, key::Down})));

    ASSERT_TRUE(XdoTool(*server, {"key", "--delay", "60", "Escape", "y"}));
    EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(ZorvaneWindow, ClosingTheWindowEndsTheProgram) {
    ZV_NEED_X_SERVER(server);
    WriteFileText(folder.path(), "FIRST.BMP", "");
    Launch(server, ZV_WINDOW_BINARY);
    EXPECT_TRUE(ShowsSoon(ModelAfter({})));
    AskToClose(server->connection(), window);
    EXPECT_EQ(ExitStatus(), 0);
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"FIRST.BMP"});
}

// A close while a dialog or prompt waits ends the program at once, and the dialog
// does nothing of what it was about to: no file is written.
TEST_F(ZorvaneWindow, ClosingTheWindowInADialogOrPromptWritesNothing) {
    ZV_NEED_X_SERVER(server);
    struct Case {
        const char* what;
        const char* key;  // as xdotool names it
        void (*open)(Session& s);
    };
    // Each dialog's first pass drawn, the bar where it opens.
    const Case kCases[] = {
        {"F3 dialog", "F3",
         [](Session& s) { DrawMenuDialog(s, "File Type", MenuTexts(ListedFormats()), 1); }},
        {"Save File Type", "F6",
         [](Session& s) { DrawMenuDialog(s, "Save File Type", MenuTexts(WritableFormats()), 1); }},
        {"F4 scale prompt", "F4",
         [](Session& s) {
             SetStatusMessage(s.browser, ScalePromptText(25));
             ShowStatus(s);
         }},
        {"F8 scale prompt", "F8",
         [](Session& s) {
             SetStatusMessage(s.browser, ScalePromptText(25));
             ShowStatus(s);
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(entry.path());
        const ByteVec picture = BmpBytes(Pattern(16, 8));
        WriteFileBytes(folder.path(), "CHECKER.BMP", picture);
        Launch(server, ZV_WINDOW_BINARY);
        ASSERT_TRUE(ShowsSoon(ModelAfter({})));
        ASSERT_TRUE(XdoTool(*server, {"key", c.key}));
        ASSERT_TRUE(ShowsSoon(ModelAfter({}, c.open)));
        AskToClose(server->connection(), window);
        EXPECT_EQ(ExitStatus(), 0);
        EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"CHECKER.BMP"});
        EXPECT_EQ(ReadFileBytes(folder.path(), "CHECKER.BMP"), picture);
    }
}

// The window's title names the folder and the type listed; in the crop editor it is
// the editor's state and keys, and Esc there leaves with nothing written.
TEST_F(ZorvaneWindow, TitleNamesTheFolderAndInTheCropEditorItsState) {
    ZV_NEED_X_SERVER(server);
    LaunchOnASnapshot(server);
    const std::string listing = "Zorvane \xE2\x80\x94 " + folder.path().string() + " (BSV)";
    EXPECT_EQ(FindWindow(server->connection(), listing, 10s), window);

    ASSERT_TRUE(XdoTool(*server, {"key", "--delay", "60", "F6", "Return"}));
    EXPECT_EQ(
        FindWindow(server->connection(), "Crop: press 1, 2 or 3 to move, step 1, (0, 0) to (319, 199)", 10s),
        window);
    ASSERT_TRUE(XdoTool(*server, {"key", "--delay", "60", "2", "Left"}));
    EXPECT_EQ(FindWindow(server->connection(),
                         "Crop: moving corner 2, step 1, (0, 0) to (318, 199), 319 x 200", 10s),
              window);
    ASSERT_TRUE(XdoTool(*server, {"key", "Escape"}));
    EXPECT_EQ(FindWindow(server->connection(), listing, 10s), window);
    ASSERT_TRUE(XdoTool(*server, {"key", "--delay", "60", "Escape", "y"}));
    EXPECT_EQ(ExitStatus(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "SHOT.bmp"));
}

// A close in the crop editor ends the program at once, with nothing written.
TEST_F(ZorvaneWindow, ClosingTheWindowInTheCropEditorWritesNothing) {
    ZV_NEED_X_SERVER(server);
    LaunchOnASnapshot(server);
    ASSERT_TRUE(XdoTool(*server, {"key", "--delay", "60", "F6", "Return"}));
    ASSERT_EQ(FindWindow(server->connection(), "Crop: press 1, 2 or 3 to move", 10s), window);
    AskToClose(server->connection(), window);
    EXPECT_EQ(ExitStatus(), 0);
    EXPECT_EQ(FolderEntries(folder.path()), (std::vector<std::string>{"SHOT.BSV", "SHOT.PAL"}));
}

}  // namespace
}  // namespace zv::test
