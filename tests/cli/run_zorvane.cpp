// SPDX-License-Identifier: MIT
#include "run_zorvane.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace zv::test {

namespace {

// Starts `program` (then `arguments`) in `folder` with its outputs as given.
pid_t Spawn(const std::filesystem::path& folder, std::vector<std::string> argv, int out, int err) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    // The child leaves this block only through execve or _exit, so it never runs on into the
    // caller's code. A folder that cannot be entered shows as exit status 126, a program that
    // cannot be started as 127.
    if (pid == 0) {
        const int none = open("/dev/null", O_RDWR);
        dup2(none, 0);
        // dup2 gives copies without the close-on-exec flag, so the pipe ends from RunToTheEnd live
        // on as 1 and 2 while the originals close at execve.
        dup2(out < 0 ? none : out, 1);
        dup2(err < 0 ? none : err, 2);
        if (chdir(folder.c_str()) != 0) _exit(126);
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        char path[] = "PATH=/usr/bin:/bin";
        // A sanitizer build's leak check cannot run under strace (ptrace); it is the
        // only part of the sanitizers that a traced run goes without.
        char noLeakCheck[] = "ASAN_OPTIONS=detect_leaks=0";
        const bool traced = argv.front() == kStrace;
        // Untraced, the second entry is null and ends the list, so PATH is all the program gets as
        // environment.
        char* env[] = {path, traced ? noLeakCheck : nullptr, nullptr};
        // execve does not search PATH: argv[0] must be a path, and a relative one is resolved in
        // `folder`, entered above.
        execve(args[0], args.data(), env);
        _exit(127);
    }
    return pid;
}

std::vector<std::string> WithBinary(const std::vector<std::string>& before,
                                    const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = before;
    argv.push_back(ZV_BINARY);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

ProgramRun RunToTheEnd(const std::filesystem::path& folder, const std::vector<std::string>& argv) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = Spawn(folder, argv, out[1], err[1]);
    // While this process holds a write end, the reads below cannot reach end of file and the loop
    // would not finish.
    close(out[1]);
    close(err[1]);
    ProgramRun run;
    // Both pipes are read as they fill, so that neither output can block the program.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0 && poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            // A finished pipe has fd -1, which poll skips. A hang-up without data also gets past
            // this test, and the read then returns 0 and closes the pipe.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    // Reaped only after both outputs have ended. The wait returns a new ProgramRun with empty
    // texts, so the collected ones are moved into it.
    ProgramRun waited = WaitForZorvane(pid);
    waited.out = std::move(run.out);
    waited.err = std::move(run.err);
    return waited;
}

}  // namespace

pid_t SpawnZorvane(const std::filesystem::path& folder, const std::vector<std::string>& arguments, int out,
                   int err) {
    return Spawn(folder, WithBinary({}, arguments), out, err);
}

ProgramRun RunZorvane(const std::filesystem::path& folder, const std::vector<std::string>& arguments) {
    return RunToTheEnd(folder, WithBinary({}, arguments));
}

bool HaveStrace() { return ::access(kStrace, X_OK) == 0; }

ProgramRun RunZorvaneTraced(const std::filesystem::path& folder,
                            const std::vector<std::string>& straceOptions,
                            const std::vector<std::string>& arguments) {
    // With options {"-o", "log"} and arguments {"x"} the command becomes strace -f -qq -o log,
    // then the binary, then x. Spawn recognises a traced run by this first element.
    std::vector<std::string> before{kStrace, "-f", "-qq"};
    before.insert(before.end(), straceOptions.begin(), straceOptions.end());
    return RunToTheEnd(folder, WithBinary(before, arguments));
}

pid_t StartZorvane(const std::filesystem::path& folder, const std::vector<std::string>& arguments) {
    return SpawnZorvane(folder, arguments, -1, -1);
}

pid_t StartZorvaneUnder(const std::vector<std::string>& before, const std::filesystem::path& folder,
                        const std::vector<std::string>& arguments) {
    // The first element of `before` must be a path too, as Spawn starts it directly.
    return Spawn(folder, WithBinary(before, arguments), -1, -1);
}

ProgramRun WaitForZorvane(pid_t pid) {
    ProgramRun run;
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
    }
    // Linux gives ru_maxrss in KiB. Of the next two fields one leaves its default: exit status 3
    // gives exitStatus 3 and signal 0, an end by SIGKILL gives -1 and 9.
    run.peakMemoryKiB = usage.ru_maxrss;
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

}  // namespace zv::test
