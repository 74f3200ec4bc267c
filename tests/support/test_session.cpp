// SPDX-License-Identifier: MIT
#include "support/test_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace zv::test {

// Gives a test a private directory and a session that works in it, plus helpers that read and
// write whole files there. TestSession hands its TempFolder's path and its own headless display to
// the session's machine, so code under test and the test's helpers meet in the same folder. The
// text helpers go through the byte helpers, which throw on failure. TempFolder's destructor
// ignores errors and removes what it can.
TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvane-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and pattern holds
    // the real name only after it succeeds.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // A test may have made the folder or its entries read-only; give write access
    // back so everything can be removed.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    // A directory is entered only on the increment after it was visited, so the access granted in
    // the body comes in time to list it. Links are left out because permissions() follows them and
    // could change a target outside the folder.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
    }
    std::filesystem::remove_all(path_, ec);
}

void WriteFileBytes(const std::filesystem::path& folder, std::string_view name,
                    std::span<const std::uint8_t> bytes) {
    std::ofstream out(folder / std::string(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers opening and
    // writing.
    if (!out) throw std::runtime_error("cannot write test file " + std::string(name));
}

void WriteFileText(const std::filesystem::path& folder, std::string_view name, std::string_view text) {
    WriteFileBytes(
        folder, name,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& folder, std::string_view name) {
    std::ifstream in(folder / std::string(name), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read test file " + std::string(name));
    // Stream buffer iterators skip no whitespace, and an empty file gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadFileText(const std::filesystem::path& folder, std::string_view name) {
    const auto bytes = ReadFileBytes(folder, name);
    return {bytes.begin(), bytes.end()};
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order; sorting lets tests compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TestSession::TestSession() : owned_(std::make_unique<Session>()), s(*owned_), machine(owned_->machine) {
    machine.folder = folder();
    machine.display = &display;
}

bool TestSession::Exists(std::string_view name) const {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link still counts as existing.
    return std::filesystem::symlink_status(Path(name), ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace zv::test
