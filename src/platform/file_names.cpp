#include "platform/file_names.h"

#include <sys/stat.h>

#include <system_error>

#include "platform/files.h"
#include "platform/machine.h"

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
    return a.size() == b.size() && FoldCase(a) == FoldCase(b);
}

std::filesystem::path ResolveName(const Machine& m, std::string_view name) {
    const std::string bare = StripName(name);
    const std::filesystem::path exact = m.folder / bare;
    struct stat st {};
    if (bare.empty() || ::lstat(exact.c_str(), &st) == 0) return exact;
    // As on the home platform, where names have no letter case: the one entry whose
    // name differs only in case stands for it. Two such entries leave the name as
    // given, since neither is more right than the other.
    std::filesystem::path found;
    int matches = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(m.folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (EqualIgnoringCase(entry, bare)) {
            found = it->path();
            ++matches;
        }
    }
    return matches == 1 ? found : exact;
}

}  // namespace zv
