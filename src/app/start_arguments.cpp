// SPDX-License-Identifier: MIT
#include "app/start_arguments.h"

#include <optional>
#include <system_error>

#include "image/formats.h"

namespace zv {

namespace {

// "BMP, TGA or BSV": the types of the format table.
std::string TypesRead() {
    std::string text;
    const auto formats = ImageFormats();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // The separator goes in front of a name, so the first gets none. With three types, i = 1
        // gets the comma and i = 2, the last, gets the "or".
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
    // This test comes before the one of ec, because status() can set ec for a missing name too and
    // the plainer message would then be lost.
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
    // A folder has returned above, so this refuses devices, sockets and the like, and regular
    // files whose name gives no listed type.
    if (!std::filesystem::is_regular_file(status) || type.empty()) {
        start.error = "neither a folder nor a " + TypesRead() + " file: " + quoted;
        return;
    }
    // A bare name such as "h1.bmp" has an empty parent path; the folder is then "." rather than an
    // empty path.
    start.folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    start.type = type;
    start.name = name;
}

// The colour scheme named by the argument or, without one, by the environment.
void TakeColours(const std::optional<std::string>& argument, const char* variable, StartArguments& start) {
    const bool fromArgument = argument.has_value();
    // An empty variable counts as unset and keeps the default scheme. An argument is looked up
    // even when its value is empty.
    if (!fromArgument && (variable == nullptr || *variable == '\0')) return;
    const std::string named = fromArgument ? *argument : std::string(variable);
    const std::optional<ColourScheme> scheme = ColourSchemeNamed(named);
    if (!scheme) {
        start.error = std::string(fromArgument ? "--colours" : "ZORVANE_COLOURS") +
                      " takes standard or readable, not '" + named + "'";
        return;
    }
    start.colours = *scheme;
}

}  // namespace

// Reads from left to right and returns at the first fault, so a later one cannot overwrite
// start.error. What was read before the fault stays in the result, so callers check error first.
StartArguments ReadStartArguments(const std::vector<std::string>& arguments, const char* colourVariable) {
    StartArguments start;
    bool options = true;
    bool pathTaken = false;
    std::optional<std::string> colours;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (options && (a == "--help" || a == "-h")) {
            start.help = true;
            return start;
        }
        if (options && a == "--version") {
            start.version = true;
            return start;
        }
        if (options && (a == "--window" || a == "--terminal")) {
            // The same display named twice is accepted; naming the other one as well is the
            // conflict.
            if (!start.display.empty() && start.display != a) {
                start.error = "--window and --terminal cannot go together";
                return start;
            }
            start.display = a;
            continue;
        }
        if (options && a == "--colours") {
            if (i + 1 == arguments.size()) {
                start.error = "--colours needs standard or readable";
                return start;
            }
            // The next argument is the value whatever it looks like, even with a leading "-". The
            // ++i keeps the loop from reading it again as an option or a path.
            colours = arguments[++i];
            continue;
        }
        if (options && a.starts_with("--colours=")) {
            // 10 is the length of "--colours=". When the option is repeated, the last value
            // stands.
            colours = a.substr(10);
            continue;
        }
        if (options && a == "--") {
            options = false;
            continue;
        }
        // A lone "-" is no option and goes on to be taken as a path.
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
    // The scheme is checked after the loop, so a bad name or variable is not reported when --help,
    // --version or an earlier fault has already returned.
    TakeColours(colours, colourVariable, start);
    return start;
}

}  // namespace zv
