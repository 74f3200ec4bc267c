// SPDX-License-Identifier: MIT
// The progress bar of `zorvane convert`: drawn on standard error when that is a
// terminal, failures on lines of their own above it, and gone when the run ends.
// (Where standard error is not a terminal it holds the failure lines alone: the other
// tests read it from a pipe.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "run_zorvane.h"
#include "support/picture_files.h"
#include "support/test_session.h"

namespace zv::test {
namespace {

// Runs zorvane in `folder` with its standard error on a pseudo-terminal and its
// standard output on /dev/null; returns every byte the terminal received.
std::string RunOnTerminal(const std::filesystem::path& folder, const std::vector<std::string>& arguments) {
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return "";
    const pid_t pid = SpawnZorvane(folder, arguments, -1, slave);
    close(slave);
    std::string bytes;
    char buffer[4096];
    ssize_t n;
    // Reading ends with EIO once the program, the last holder of the slave, is gone.
    while ((n = read(master, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    close(master);
    waitpid(pid, nullptr, 0);
    return bytes;
}

TEST(ConvertProgress, ABarOnATerminalWithFailuresAboveItIsErasedAtTheEnd) {
    TempFolder folder;
    std::vector<std::string> arguments{"convert", "--to", "bsv"};
    const ByteVec picture = BmpBytes(Pattern(320, 200, 8));
    for (int i = 0; i < 60; ++i) {
        const std::string name = "P" + std::to_string(100 + i) + ".BMP";
        WriteFileBytes(folder.path(), name, picture);
        arguments.push_back(name);
    }
    WriteFileBytes(folder.path(), "CUT.BMP", ByteVec(picture.begin(), picture.begin() + 100));
    arguments.push_back("CUT.BMP");

    // The terminal turns each line end into CR LF.
    const std::string bytes = RunOnTerminal(folder.path(), arguments);
    EXPECT_NE(bytes.find("] 1 done, 60 left"), std::string::npos) << bytes;
    const std::size_t failure = bytes.find("zorvane: CUT.BMP: Unsupported File Format");
    ASSERT_NE(failure, std::string::npos) << bytes;
    EXPECT_TRUE(failure == 0 || bytes.substr(failure - 4, 4) == "\r\x1b[K") << "the bar is not erased first";
    const std::string erase = "\r\x1b[K";
    EXPECT_TRUE(bytes.ends_with(erase)) << "the bar is left on the terminal";
}

}  // namespace
}  // namespace zv::test
