// SPDX-License-Identifier: MIT
#pragma once
// The zorvane program run as a script runs it: arguments, a working folder, its two
// outputs read back, no terminal anywhere.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zv::test {

struct ProgramRun {
    int exitStatus = -1;     // -1 when it ended by a signal
    int signal = 0;          // the signal that ended it, 0 for none
    long peakMemoryKiB = 0;  // its largest resident size
    std::string out, err;
};

// Runs zorvane in `folder` with `arguments` and waits for it.
ProgramRun RunZorvane(const std::filesystem::path& folder, const std::vector<std::string>& arguments);

// zorvane run under strace (following its threads, quiet) with the options given,
// for fault injection and counting system calls: `-o FILE`, `-e inject=...`. The run
// ends as zorvane ends, by a signal too. strace is installed by scripts/setup.sh.
inline constexpr const char* kStrace = "/usr/bin/strace";
bool HaveStrace();
ProgramRun RunZorvaneTraced(const std::filesystem::path& folder,
                            const std::vector<std::string>& straceOptions,
                            const std::vector<std::string>& arguments);

// Starts zorvane in `folder` with `out` and `err` as its standard output and error
// (-1: /dev/null) and /dev/null as its input; returns its process id.
pid_t SpawnZorvane(const std::filesystem::path& folder, const std::vector<std::string>& arguments, int out,
                   int err);
// Starts zorvane in `folder`, its outputs going to /dev/null; returns its process id.
pid_t StartZorvane(const std::filesystem::path& folder, const std::vector<std::string>& arguments);
// As StartZorvane, run by a program that then runs it in its own process (nohup, say).
pid_t StartZorvaneUnder(const std::vector<std::string>& before, const std::filesystem::path& folder,
                        const std::vector<std::string>& arguments);
// Waits for a program StartZorvane started.
ProgramRun WaitForZorvane(pid_t pid);

}  // namespace zv::test
