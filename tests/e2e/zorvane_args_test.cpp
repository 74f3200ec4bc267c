// SPDX-License-Identifier: MIT
// The program's answers before any screen: its arguments, and a missing terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_session.h"

namespace zv::test {
namespace {

// Runs the built program as a child process with no terminal on its standard streams and checks
// its exit status and everything it prints. RunWithoutTerminal forks, wires pipes to the child's
// output and error, drains them through ReadAll and then collects the status; the tests compare
// the resulting Outcome with what they expect. The status stays -1 when the pipes cannot be made,
// which matches no expected value.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Reads until end of file or a read error. End of file comes only once every write end of the pipe
// is closed, so the caller must close its own copy first.
std::string ReadAll(int fd) {
    std::string all;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) all.append(buffer, static_cast<std::size_t>(n));
    return all;
}

// Runs zorvane with pipes for its output and nothing for its input: no terminal.
Outcome RunWithoutTerminal(const std::vector<std::string>& arguments) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        // The strings are complete before pointers to them are gathered: growing argv later could
        // move them and leave args dangling. The null pointer ends the list, as execve requires.
        std::vector<std::string> argv{ZV_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        char term[] = "TERM=xterm-256color";
        // This is the child's whole environment, so settings of the shell that runs the tests
        // cannot change the outcome.
        char* env[] = {term, nullptr};
        execve(args[0], args.data(), env);
        // Reached only if execve fails. _exit ends the forked copy without running the test
        // process's exit handlers or flushing its copied output buffers.
        _exit(127);
    }
    // Without these closes the parent would itself hold the write ends open, and ReadAll would
    // wait forever.
    close(out[1]);
    close(err[1]);
    Outcome run;
    // Both outputs are short; the pipes hold them while the other is read.
    run.out = ReadAll(out[0]);
    run.err = ReadAll(err[0]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal is reported as 128 plus its number, so signal 11 gives 139 and cannot pass
    // for an expected 0, 1 or 2.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

TEST(Arguments, HelpAndVersionAnswerOnStandardOutput) {
    Outcome help = RunWithoutTerminal({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_NE(help.out.find("Usage: zorvane"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("current folder"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Esc"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("F3"), std::string::npos) << help.out;

    Outcome version = RunWithoutTerminal({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "zorvane " ZV_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

// Each argument is taken or refused before any screen. A refusal is one line naming
// the argument and a pointer to the help, status 2; arguments that are taken get as
// far as the terminal, which these runs lack (status 1).
TEST(Arguments, CommandLineCases) {
    // The files are created empty, so a case that is taken depends on the path and not on picture
    // data.
    TempFolder folder;
    const std::string dir = folder.path().string();
    WriteFileText(folder.path(), "PIC.BMP", "");
    WriteFileText(folder.path(), "notes.txt", "");
    WriteFileText(folder.path(), "-dash.tga", "");
    std::filesystem::create_directory(folder.path() / "sub");
    const std::string kNoTerminal = "zorvane: needs a terminal: its input and output are not one\n";
    auto refused = [](const std::string& why) { return "zorvane: " + why + "\nTry 'zorvane --help'\n"; };
    struct Case {
        std::vector<std::string> args;
        int status;
        // Compared in full, so an extra line of diagnostics fails the case too.
        std::string err;  // the whole of standard error
    };
    const Case kCases[] = {
        {{"-x"}, 2, refused("unknown option '-x'")},
        {{"--colour=none"}, 2, refused("unknown option '--colour=none'")},
        {{dir, "--frobnicate"}, 2, refused("unknown option '--frobnicate'")},
        {{dir + "/nope.bmp"}, 2, refused("no such folder or file: '" + dir + "/nope.bmp'")},
        {{""}, 2, refused("an empty name is no folder or file: ''")},
        {{dir + "/notes.txt"},
         2,
         refused("neither a folder nor a BMP, TGA, BSV, PNG, GIF or PCX file: '" + dir + "/notes.txt'")},
        {{dir, dir + "/sub"}, 2, refused("one folder or file only, not also '" + dir + "/sub'")},
        {{"--window", "--terminal"}, 2, refused("--window and --terminal cannot go together")},
        {{dir}, 1, kNoTerminal},
        {{dir + "/sub/"}, 1, kNoTerminal},
        {{dir + "/PIC.BMP"}, 1, kNoTerminal},
        {{"--terminal", dir + "/PIC.BMP"}, 1, kNoTerminal},
        {{"--", dir + "/-dash.tga"}, 1, kNoTerminal},
    };
    for (const Case& c : kCases) {
        // The brackets keep an empty argument visible in a failure's trace, as "[]".
        std::string shown;
        for (const std::string& a : c.args) shown += "[" + a + "] ";
        SCOPED_TRACE(shown);
        Outcome run = RunWithoutTerminal(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

// Comparing with the output of --help keeps the two spellings in step without repeating the text
// here.
TEST(Arguments, ShortHelpIsTheHelp) {
    const Outcome help = RunWithoutTerminal({"--help"});
    const Outcome h = RunWithoutTerminal({"-h"});
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.out, help.out);
    EXPECT_NE(h.out.find("[FOLDER | FILE]"), std::string::npos) << h.out;
}

TEST(Arguments, WithoutATerminalItSaysSoAndEnds) {
    Outcome run = RunWithoutTerminal({});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("zorvane: needs a terminal"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace zv::test
