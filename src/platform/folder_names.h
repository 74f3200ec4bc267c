// SPDX-License-Identifier: MIT
#pragma once
// Which entries of the working folder carry a name in some letter case.
//
// A name that does not exist as given stands for the one entry whose name differs
// only in case. Finding that entry means reading the whole folder, and in a folder of
// hundreds of pictures that read costs far more than the file it is for: a batch that
// writes one new file per picture would read the folder once per file. So the entries
// are read once into an index folded to upper case, and the index is kept current by
// the kernel's notifications of changes to the folder (inotify), which are queued
// before the change's own call returns: whatever was done to the folder, by this
// program or another, before a look-up, is in the index at that look-up. When no
// notification can be had (no inotify instance left), or when the queue overflowed or
// the folder itself was moved or removed, the folder is read again.
//
// A folder on a network file system notifies only of this machine's changes; a
// case variant made elsewhere meanwhile can then be missed. The exact name is always
// tried first by the caller, and every entry the index offers is checked to exist.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class FolderNames {
   public:
    FolderNames();
    ~FolderNames();
    FolderNames(FolderNames&&) noexcept;
    FolderNames& operator=(FolderNames&&) noexcept;

    // The names of the entries of `folder` that equal `name` ignoring ASCII case.
    std::vector<std::string> Matching(const std::filesystem::path& folder, std::string_view name);

   private:
    struct Index;
    std::unique_ptr<Index> index_;
};

}  // namespace zv
