// SPDX-License-Identifier: MIT
#include "platform/file_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/files.h"
#include "platform/machine.h"
#include "platform/open_files_impl.h"
#include "platform/service_error.h"

namespace zv {

std::string StripName(std::string_view name) {
    std::size_t end = name.size();
    while (end > 0 && name[end - 1] == ' ') --end;
    return std::string(name.substr(0, end));
}

std::string FoldCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

namespace {

// As on the home platform, where names have no letter case: the one entry whose name
// differs only in case stands for a name that does not exist as given. Two such
// entries leave the name as given, since neither is more right than the other.
std::optional<std::filesystem::path> OneCaseVariant(const Machine& m, const std::string& bare) {
    const std::vector<std::string> matches = m.names.Matching(m.folder, bare);
    if (matches.size() != 1) return std::nullopt;
    return m.folder / matches.front();
}

}  // namespace

std::filesystem::path ResolveName(const Machine& m, std::string_view name) {
    const std::string bare = StripName(name);
    const std::filesystem::path exact = m.folder / bare;
    struct stat st {};
    if (bare.empty() || ::lstat(exact.c_str(), &st) == 0) return exact;
    return OneCaseVariant(m, bare).value_or(exact);
}

FileReader OpenExisting(Machine& m, std::string_view name) {
    std::string bare = StripName(name);
    SettleIfWaiting(m, bare);
    // The exact name is opened straight away; only when nothing has it is the folder
    // asked for a case variant.
    const std::filesystem::path exact = m.folder / bare;
    if (std::optional<FileReader> file = FileReader::OpenIfPresent(exact, bare)) return std::move(*file);
    // A dangling link of the exact name is that name's entry all the same.
    struct stat st {};
    const std::optional<std::filesystem::path> variant =
        bare.empty() || ::lstat(exact.c_str(), &st) == 0 ? std::nullopt : OneCaseVariant(m, bare);
    if (!variant) throw ServiceError(kFileNotFound, bare);
    return FileReader(*variant, std::move(bare));
}

std::filesystem::path ResolveOutputName(const Machine& m, std::string_view name) {
    // Exactly the name asked for: on a folder that tells letter case apart, a file whose
    // name differs only in case is another file, and writing is never a reason to
    // replace it. (A same-type conversion names its source as it is: MakeOutputName.)
    return m.folder / StripName(name);
}

FileWriter StartWriting(Machine& m, std::string_view name) {
    const std::string bare = StripName(name);
    SettleIfWaiting(m, bare);
    return FileWriter(m.folder / bare, bare);
}

}  // namespace zv
