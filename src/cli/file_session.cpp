// SPDX-License-Identifier: MIT
#include "cli/file_session.h"

#include "image/formats.h"
#include "ops/fresh_records.h"
#include "platform/file_names.h"
#include "records/session.h"

namespace zv {

// Turns command line arguments into NamedFile records and readies a session to work on one of
// them. NameFiles asks for the current folder once and hands it to NameFile for each argument;
// BeginFile then copies a record's folder, type and name into the session.
std::filesystem::path CurrentFolder() {
    std::error_code ec;
    std::filesystem::path current = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path() : current;
}

NamedFile NameFile(const std::string& argument, const std::filesystem::path& current) {
    const std::filesystem::path path{argument};
    NamedFile f;
    f.argument = argument;
    f.folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // With current /w, pics/a.bmp gets the folder /w/pics; an absolute folder is kept as given.
    if (!current.empty() && f.folder.is_relative()) f.folder = (current / f.folder).lexically_normal();
    f.name = path.filename().string();
    f.type = TypeOfName(f.name);
    return f;
}

std::vector<NamedFile> NameFiles(const std::vector<std::string>& arguments) {
    const std::filesystem::path current = CurrentFolder();
    std::vector<NamedFile> files;
    files.reserve(arguments.size());
    for (const std::string& argument : arguments) files.push_back(NameFile(argument, current));
    return files;
}

void BeginFile(Session& s, const NamedFile& file) {
    // The reset comes first, so that it cannot undo the fields set below.
    MakeRecordsFresh(s);
    s.machine.folder = file.folder;
    s.browser.fileType = file.type;
    s.browser.currentName = file.name;
}

}  // namespace zv
