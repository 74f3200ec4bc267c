// SPDX-License-Identifier: MIT
// The zorvane program: answers its arguments, starts the terminal or the window
// display on the current folder, runs the browser and gives the display back on every
// way out. Built twice: as zorvane, and as zorvane-window (ZV_WINDOW_PROGRAM), which
// prefers the window.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "app/browser.h"
#include "app/display_choice.h"
#include "app/start_arguments.h"
#include "cli/commands.h"
#include "platform/quiet_thread.h"
#include "platform/service_error.h"
#include "platform/terminal/terminal_display.h"
#include "platform/unfinished_files.h"
#ifdef ZV_WINDOW_PROGRAM
#include "platform/window/window_display.h"
#endif
#include "records/session.h"

namespace {

constexpr const char* kUsage =
    "Usage: zorvane [--window | --terminal] [--colours standard|readable] [FOLDER | FILE]\n"
    "       zorvane --help | -h | --version\n"
    "       zorvane info|convert|palette ... FILE...   (commands for scripts, below)\n"
    "\n"
    "Zorvane browses, views and converts 256-colour images of up to 320 x 200 pixels:\n"
    "BMP, colour-mapped TGA, BSV screen snapshots, palette and gray PNG, GIF and PCX,\n"
    "every palette kept exactly. It works on the files of one folder: FOLDER, the\n"
    "folder of FILE (a file of those types: its type is listed and the cursor put on\n"
    "it), or else the current folder. It runs full screen in this terminal, names the\n"
    "folder and the type listed in the terminal's title (not inside tmux or screen),\n"
    "and keeps no settings. \"--\" ends the options.\n"
    "With --window, as zorvane-window, or started without a terminal, it opens a window\n"
    "of its own instead (Alt+Enter: full screen); --terminal keeps it in the terminal.\n"
    "--colours readable (or ZORVANE_COLOURS=readable) draws the dialogs in dark ink on\n"
    "their light cyan, for a contrast of at least 4.5:1; standard keeps the original\n"
    "yellow and white.\n"
    "\n"
    "Keys:\n"
    "  arrows, PgUp, PgDn   move the cursor, change pages\n"
    "  Enter                view the file full size; then Right or PgDn the next file,\n"
    "                       Left or PgUp the previous one\n"
    "  F1                   help: every key on one screen\n"
    "  F2                   file information\n"
    "  F3                   list BMP, TGA, BSV, PNG, GIF or PCX files\n"
    "  F4                   preview at a chosen scale\n"
    "  F5                   quick view, coarse to fine\n"
    "  F6                   convert the tagged files, or the one under the cursor\n"
    "  F7                   gray-scale copy\n"
    "  F8                   scaled-down copy\n"
    "  T, U                 tag, untag (a tag stays with its file when the list changes)\n"
    "  D                    delete (after a Y)\n"
    "  /                    list the names like a pattern (*, ?, [...], any case);\n"
    "                       Esc or an empty pattern lists every name again\n"
    "  Esc                  quit (after a Y)\n"
    "\n"
    "In the dialogs and the scale prompt: Up and Down choose, Enter takes it, Esc\n"
    "leaves without doing anything.\n"
    "In the crop editor (F6 on a BSV file): 1, 2 or 3 chooses the first corner, the\n"
    "second corner or the whole frame; the arrows move it, + and - change the step\n"
    "(1-10 pixels), Enter crops, Esc leaves writing nothing. The rows below the\n"
    "picture (in a window, also its title) show what moves, the step, the corners and\n"
    "the size. In a view, Esc stops the drawing and any key goes back.\n"
    "\n"
    "A conversion to the type listed rewrites the source itself; a listing holds the\n"
    "first 800 names of the folder (/ reaches the rest).\n"
    "\n"
    "Without F-keys: Esc followed quickly by a digit 1-8, or Alt+digit, is F1-F8.\n"
    "The mouse, where the terminal reports it: a click on a legend item presses its\n"
    "key, a click on a name moves the cursor there, a double click shows it, and the\n"
    "wheel changes the page.\n"
    "\n"
    "The terminal needs 80 x 24 cells at least; a smaller one shows a request to\n"
    "enlarge it (Esc then Y quits from there). TERM=dumb and other terminals that\n"
    "cannot move the cursor are refused.\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "zorvane: %s\n", message.c_str());
    return 1;
}

zv::StartingPoint Here() {
    zv::StartingPoint at;
#ifdef ZV_WINDOW_PROGRAM
    at.windowProgram = true;
#endif
    at.hasTerminal = isatty(0) && isatty(1);
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    at.hasDisplayServer = set("DISPLAY") || set("WAYLAND_DISPLAY");
    return at;
}

#ifndef ZV_WINDOW_PROGRAM
// The terminal program does not carry the window display and the libraries under it
// (they would cost every start in a terminal tens of libraries and milliseconds): a
// window is the program beside it, zorvane-window, started in its place on the same
// folder or file. Returns only when that program cannot be started, with the reason.
std::string StartWindowProgram(const std::string& path, zv::ColourScheme colours) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "cannot find zorvane-window: " + ec.message();
    std::string program = (self.parent_path() / "zorvane-window").string();
    std::string option = "--window", colourOption = "--colours=readable", end = "--", named = path;
    std::vector<char*> args{program.data(), option.data()};
    if (colours == zv::ColourScheme::Readable) args.push_back(colourOption.data());
    if (!named.empty()) args.insert(args.end(), {end.data(), named.data()});
    args.push_back(nullptr);
    execv(program.c_str(), args.data());
    // Where only the terminal program's package is installed, the window is a package
    // away: say which, not just that a file is missing.
    if (errno == ENOENT) return "zorvane-window is not installed (it comes in the zorvane-window package)";
    return "cannot start " + program + ": " + std::strerror(errno);
}
#endif

// The chosen display, or null after saying why none could start. A window that cannot
// open says so and leaves the screen to the terminal; without a terminal either, it
// says so in a message box, as a program started from a desktop menu has no other way.
// `start` names the folder or file the command line named, for the window program.
std::unique_ptr<zv::Display> StartDisplay(const zv::StartArguments& start) {
    const zv::StartingPoint at = Here();
    std::string error;
    if (zv::ChooseDisplay(start.display, at) == zv::DisplayKind::Window) {
#ifdef ZV_WINDOW_PROGRAM
        if (auto window = zv::WindowDisplay::Start({}, &error)) return window;
#else
        error = StartWindowProgram(start.path, start.colours);
#endif
        if (!at.hasTerminal) {
#ifdef ZV_WINDOW_PROGRAM
            zv::ShowWindowMessage("Zorvane", "Zorvane: " + error);
#endif
            Fail(error);
            return nullptr;
        }
        std::fprintf(stderr, "zorvane: %s; using the terminal\n", error.c_str());
    }
    auto terminal = zv::TerminalDisplay::Start({}, &error);
    if (!terminal) Fail(error);
    return terminal;
}

// The whole usage, for --help.
void PrintUsage(std::FILE* to) {
    std::fprintf(to, "%s\n%s\nThe manual page zorvane(1) tells the rest.\n", kUsage, zv::kScriptCommandsHelp);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && zv::IsScriptCommand(argv[1]))
        return zv::RunScriptCommand(argv[1], {argv + 2, argv + argc});
    const zv::StartArguments start =
        zv::ReadStartArguments({argv + 1, argv + argc}, std::getenv("ZORVANE_COLOURS"));
    if (!start.error.empty()) {
        std::fprintf(stderr, "zorvane: %s\nTry 'zorvane --help'\n", start.error.c_str());
        return 2;
    }
    if (start.help) {
        PrintUsage(stdout);
        return 0;
    }
    if (start.version) {
        std::puts("zorvane " ZV_VERSION);
        return 0;
    }

    // The session holds the whole image store and name table: too big for the stack.
    auto session = std::make_unique<zv::Session>();
    zv::Session& s = *session;
    s.machine.folder = start.folder;
    s.machine.colours = start.colours;
    std::error_code ec;
    std::filesystem::directory_iterator probe(s.machine.folder, ec);
    if (ec) {
        return Fail(start.folder == "."
                        ? "cannot read the current folder: " + ec.message()
                        : "cannot read the folder '" + start.folder.string() + "': " + ec.message());
    }

    std::unique_ptr<zv::Display> display = StartDisplay(start);
    if (!display) return 1;
    s.machine.display = display.get();

    try {
        zv::StartBrowser(s, start.type, start.name);
        // What an earlier run killed outright left: a pair replace to finish, temporary
        // files nobody holds. Swept on a thread of its own once the first screen is
        // shown, so that no key waits for a second reading of a large folder; the
        // writers of this run lock their files as every writer does, and a pair it
        // writes first takes the journal's lock, so the two never meet. The ending
        // signals, and every other, stay with the main thread.
        s.machine.pacer.PresentNow(*display, s.machine);
        zv::StartQuietThread([folder = s.machine.folder] { zv::SweepLeftovers(folder); }).detach();
        while (zv::RunTurn(s)) {
        }
        zv::ExitBrowser(s);
    } catch (const zv::ServiceError& e) {
        display->Shutdown();
        return Fail(e.Text());
    } catch (const std::exception& e) {
        display->Shutdown();
        return Fail(std::string("internal failure: ") + e.what());
    }
    display->Shutdown();
    return 0;
}
