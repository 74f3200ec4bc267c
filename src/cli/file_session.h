// SPDX-License-Identifier: MIT
#pragma once
// A worker's session, made ready for one file named on the command line: the records
// as a fresh run has them, the machine working in the file's folder, currentName the
// file's own name and fileType the type its extension names. Each file is read on a
// session as the browser's first command would read it, so what is written for it
// never depends on the files converted before it on the same worker.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct Session;

struct NamedFile {
    std::string argument;          // as named on the command line
    std::filesystem::path folder;  // absolute: the current folder for a bare name
    std::string name;              // the last part of the path
    std::string type;              // "BMP", "TGA", "BSV"; "" for any other extension
};

// The current folder, "" when it cannot be known (then folders stay as named).
std::filesystem::path CurrentFolder();

// A file named on the command line, its folder made absolute from `current` (so that
// no file service has to ask for the current folder again for each file it writes).
NamedFile NameFile(const std::string& argument, const std::filesystem::path& current);

// The files named on the command line, in their order.
std::vector<NamedFile> NameFiles(const std::vector<std::string>& arguments);

void BeginFile(Session& s, const NamedFile& file);

}  // namespace zv
