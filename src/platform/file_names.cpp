#include "platform/file_names.h"

#include <sys/stat.h>

#include <vector>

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
    const std::vector<std::string> matches = m.names.Matching(m.folder, bare);
    return matches.size() == 1 ? m.folder / matches.front() : exact;
}

std::filesystem::path ResolveOutputName(Machine& m, std::string_view name) {
    const std::string bare = StripName(name);
    const std::filesystem::path exact = m.folder / bare;
    struct stat st {};
    if (bare.empty() || ::lstat(exact.c_str(), &st) == 0) return exact;
    // A file this run made is never another output's case variant: in a folder that
    // holds a.BMP and A.bmp, their outputs a.tga and A.tga are two files.
    const std::vector<std::string> matches = m.names.Matching(m.folder, bare);
    if (matches.size() == 1 && !m.createdNames.contains(matches.front())) return m.folder / matches.front();
    m.createdNames.insert(bare);
    return exact;
}

}  // namespace zv
