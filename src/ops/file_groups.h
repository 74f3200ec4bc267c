// SPDX-License-Identifier: MIT
#pragma once
// Files in groups to be converted one after another on one worker.
//
// Files convert in any order on the workers, which is safe as long as no two of them
// touch the same file. Two that do (a.bmp and a.tga both written as a.bsv; A.BMP and
// a.bmp, whose outputs differ only in letter case; a file read by one and written by
// another) are put in one group, in their order, so the result is the one a single
// thread over them in that order gives.
//
// A convert may be named hundreds of thousands of files, so nothing is kept per file
// but its place in the groups: each file's keys are made again where they are needed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zv {

// A path as a key that ignores letter case, as the file services resolve names. The
// folder is absolute, so that one file has one key however it was named.
std::string CaseFoldedKey(const std::filesystem::path& folder, const std::string& name);

// The CaseFoldedKey of file `file`'s source (`output` false) or of its output (true).
// It is asked again for the files whose keys' hashes meet, and must give the same.
using FileKeyOf = std::function<std::string(std::uint32_t file, bool output)>;

// The files by their place in the run, group after group.
class FileGroups {
   public:
    std::size_t size() const { return starts_.size() - 1; }
    std::span<const std::uint32_t> operator[](std::size_t group) const {
        return std::span(order_).subspan(starts_[group], starts_[group + 1] - starts_[group]);
    }

   private:
    friend FileGroups GroupFilesSharingNames(std::uint32_t count, const FileKeyOf& key);
    std::vector<std::uint32_t> order_;
    std::vector<std::uint32_t> starts_{0};  // where each group begins in order_, and the end
};

// The groups of files 0 to count - 1, in the order of their first file, each in the
// files' order: files with a key in common are in one group.
FileGroups GroupFilesSharingNames(std::uint32_t count, const FileKeyOf& key);

}  // namespace zv
