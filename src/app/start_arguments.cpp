// SPDX-License-Identifier: MIT
#include "app/start_arguments.h"

#include <system_error>

#include "image/formats.h"

namespace zv {

namespace {

// "BMP, TGA or BSV": the types of the format table.
std::string TypesRead() {
    std::string text;
    const auto formats = ImageFormats();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (i > 0) text += i + 1 == formats.size() ? " or " : ", ";
        text += formats[i].type;
    }
    return text;
}

// Where the browser starts for a folder or file named on the command line, or what
// is wrong with the name.
void TakePath(const std::string& argument, StartArguments& start) {
    const std::string quoted = "'" + argument + "'";
    if (argument.empty()) {
        start.error = "an empty name is no folder or file: ''";
        return;
    }
    const std::filesystem::path path{argument};
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        start.error = "no such folder or file: " + quoted;
        return;
    }
    if (ec) {
        start.error = "cannot look at " + quoted + ": " + ec.message();
        return;
    }
    if (std::filesystem::is_directory(status)) {
        start.folder = path;
        return;
    }
    const std::string name = path.filename().string();
    const std::string type = TypeOfName(name);
    if (!std::filesystem::is_regular_file(status) || type.empty()) {
        start.error = "neither a folder nor a " + TypesRead() + " file: " + quoted;
        return;
    }
    start.folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    start.type = type;
    start.name = name;
}

}  // namespace

StartArguments ReadStartArguments(const std::vector<std::string>& arguments) {
    StartArguments start;
    bool options = true;
    bool pathTaken = false;
    for (const std::string& a : arguments) {
        if (options && (a == "--help" || a == "-h")) {
            start.help = true;
            return start;
        }
        if (options && a == "--version") {
            start.version = true;
            return start;
        }
        if (options && (a == "--window" || a == "--terminal")) {
            if (!start.display.empty() && start.display != a) {
                start.error = "--window and --terminal cannot go together";
                return start;
            }
            start.display = a;
            continue;
        }
        if (options && a == "--") {
            options = false;
            continue;
        }
        if (options && a.size() > 1 && a[0] == '-') {
            start.error = "unknown option '" + a + "'";
            return start;
        }
        if (pathTaken) {
            start.error = "one folder or file only, not also '" + a + "'";
            return start;
        }
        pathTaken = true;
        start.path = a;
        TakePath(a, start);
        if (!start.error.empty()) return start;
    }
    return start;
}

}  // namespace zv
