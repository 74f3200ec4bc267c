// SPDX-License-Identifier: MIT
#pragma once
// The directory listing: the picture files of one type in the machine's folder.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct Machine;

struct FolderListing {
    std::vector<std::string> names;  // the first names in listing order, at most as many as asked
    std::size_t matching = 0;        // how many files matched, listed or not
};

// The regular files (or links to them) of the folder whose extension (what follows
// the last dot, a leading dot starting none) equals `extension` in any letter case,
// ordered by name before the last dot, letters compared without case, and names that
// differ only in case in a fixed order between them. Only the first `keep` names are
// kept, with what they would be in the whole list; the rest are only counted, so a
// folder of 100,000 names costs no sort of them all nor memory for them. Nothing is
// written into the folder. A folder that cannot be read is "Path not found" or
// "Permission denied"; a read that fails midway is "Device I/O error".
// A non-empty `pattern` keeps only the names it matches as a shell wildcard pattern
// (fnmatch), letters compared without case; `matching` then counts those.
FolderListing ListFiles(const Machine& m, std::string_view extension, std::size_t keep,
                        const std::string& pattern = "");
// The same of the folder `folder`: needs no machine, so a thread of its own can list
// while the machine is still being set up.
FolderListing ListFolder(const std::filesystem::path& folder, std::string_view extension, std::size_t keep,
                         const std::string& pattern = "");

}  // namespace zv
