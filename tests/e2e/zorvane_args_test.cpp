// The program's answers before any screen: its arguments, and a missing terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace zv::test {
namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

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
        std::vector<std::string> argv{ZV_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        char term[] = "TERM=xterm-256color";
        char* env[] = {term, nullptr};
        execve(args[0], args.data(), env);
        _exit(127);
    }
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

TEST(Arguments, AnythingElseGetsTheUsageOnStandardErrorAndStatus2) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"photo.bmp"}, {"-h"}, {"--help", "extra"}, {"--colour=none"}, {""}}) {
        Outcome run = RunWithoutTerminal(args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_EQ(run.out, "") << args[0];
        EXPECT_NE(run.err.find("Usage: zorvane"), std::string::npos) << args[0];
    }
}

TEST(Arguments, WithoutATerminalItSaysSoAndEnds) {
    Outcome run = RunWithoutTerminal({});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("zorvane: needs a terminal"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace zv::test
