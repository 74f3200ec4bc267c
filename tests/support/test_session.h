// SPDX-License-Identifier: MIT
#pragma once
// A fresh session for a test: its machine works in a new temporary folder (removed,
// with everything in it, when the TestSession ends) and presents to a headless
// display whose key script the test fills.
//
//   zv::test::TestSession t;
//   t.WriteFile("A.BMP", bytes);
//   t.display.AddKeys({zv::key::Down, zv::key::Esc, "Y"});
//   zv::RunBrowser(t.s);
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless_display.h"
#include "records/session.h"

namespace zv::test {

// A new, empty, uniquely named directory under the system's temporary directory,
// removed recursively when the object ends.
class TempFolder {
   public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

   private:
    std::filesystem::path path_;
};

// Whole-file helpers on a folder.
void WriteFileBytes(const std::filesystem::path& folder, std::string_view name,
                    std::span<const std::uint8_t> bytes);
void WriteFileText(const std::filesystem::path& folder, std::string_view name, std::string_view text);
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& folder, std::string_view name);
std::string ReadFileText(const std::filesystem::path& folder, std::string_view name);
// The names in a folder (every kind of entry), sorted bytewise.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

class TestSession {
   public:
    TestSession();
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;

    const std::filesystem::path& folder() const { return temp_.path(); }
    std::filesystem::path Path(std::string_view name) const { return folder() / std::string(name); }

    void WriteFile(std::string_view name, std::span<const std::uint8_t> bytes) const {
        WriteFileBytes(folder(), name, bytes);
    }
    void WriteFile(std::string_view name, std::string_view text) const {
        WriteFileText(folder(), name, text);
    }
    std::vector<std::uint8_t> ReadFile(std::string_view name) const { return ReadFileBytes(folder(), name); }
    std::string ReadText(std::string_view name) const { return ReadFileText(folder(), name); }
    bool Exists(std::string_view name) const;
    std::vector<std::string> Entries() const { return FolderEntries(folder()); }

   private:
    TempFolder temp_;  // first: it outlives the session that works in it
    std::unique_ptr<Session> owned_;

   public:
    HeadlessDisplay display;
    Session& s;
    Machine& machine;
};

}  // namespace zv::test
