// SPDX-License-Identifier: MIT
#include "platform/listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/machine.h"
#include "platform/service_error.h"

namespace zv {
namespace {

unsigned char Folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// A name and the length of its part before the last dot.
struct Entry {
    std::string name;
    std::size_t base = 0;
};

// Listing order: the bases with letters folded to upper case, byte by byte as
// unsigned values; then, between names that differ only in case, the names as they
// are. Every matching name has the same extension up to case, so the extension
// never decides. Names in a folder are unique, so this is a total order and any
// selection by it gives one list.
bool Before(std::string_view a, std::size_t aBase, std::string_view b, std::size_t bBase) {
    const std::size_t n = std::min(aBase, bBase);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = Folded(a[i]), y = Folded(b[i]);
        if (x != y) return x < y;
    }
    if (aBase != bBase) return aBase < bBase;
    return a < b;
}

bool EntryBefore(const Entry& a, const Entry& b) { return Before(a.name, a.base, b.name, b.base); }

// Where the extension starts (its dot), when the name has the wanted one. The
// extension is what follows the last dot; a name needs something before that dot,
// since a dot at the start begins a hidden name, not an extension.
std::size_t MatchingDot(std::string_view name, std::string_view wanted) {
    if (name.size() < wanted.size() + 2) return std::string_view::npos;
    const std::size_t dot = name.size() - wanted.size() - 1;
    if (name[dot] != '.' || name.find('.', dot + 1) != std::string_view::npos) return std::string_view::npos;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (Folded(name[dot + 1 + i]) != Folded(wanted[i])) return std::string_view::npos;
    }
    return dot;
}

// Regular files, directly or through a link; folders, devices, pipes and dangling
// links are not pictures. The entry's own type answers without a stat where the file
// system gives it.
bool IsRegularFile(DIR* dir, const dirent& entry) {
    if (entry.d_type == DT_REG) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    struct stat st {};
    return ::fstatat(::dirfd(dir), entry.d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

FolderListing ListFiles(const Machine& m, std::string_view extension, std::size_t keep,
                        const std::string& pattern) {
    // Only reading the folder: nothing is written into it, so a read-only folder
    // lists like any other.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(m.folder.c_str()), ::closedir);
    if (!dir) {
        const bool denied = errno == EACCES || errno == EPERM;
        throw ServiceError(denied ? kPermissionDenied : kPathNotFound, m.folder.string());
    }
    FolderListing listing;
    // The first `keep` names so far, as a heap whose top is the last of them: a later
    // name either comes after it and is only counted, or takes its place.
    std::vector<Entry> kept;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) throw ServiceError(kDeviceIoError, m.folder.string());
            break;
        }
        const std::string_view name(entry->d_name);
        const std::size_t dot = MatchingDot(name, extension);
        if (dot == std::string_view::npos) continue;
        if (!pattern.empty() && ::fnmatch(pattern.c_str(), entry->d_name, FNM_CASEFOLD) != 0) continue;
        if (!IsRegularFile(dir.get(), *entry)) continue;
        ++listing.matching;
        if (kept.size() < keep) {
            kept.push_back(Entry{std::string(name), dot});
            std::push_heap(kept.begin(), kept.end(), EntryBefore);
        } else if (keep > 0 && Before(name, dot, kept.front().name, kept.front().base)) {
            std::pop_heap(kept.begin(), kept.end(), EntryBefore);
            kept.back() = Entry{std::string(name), dot};
            std::push_heap(kept.begin(), kept.end(), EntryBefore);
        }
    }
    std::sort_heap(kept.begin(), kept.end(), EntryBefore);
    listing.names.reserve(kept.size());
    for (Entry& e : kept) listing.names.push_back(std::move(e.name));
    return listing;
}

}  // namespace zv
