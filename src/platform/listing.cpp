// SPDX-License-Identifier: MIT
#include "platform/listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <memory>

#include "platform/file_io.h"
#include "platform/machine.h"
#include "platform/service_error.h"

namespace zv {
namespace {

unsigned char Folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// A kept name and its part before the last dot with letters folded to upper case.
//
// Listing order: those folded bases, byte by byte as unsigned values (a base that is
// the start of another comes first); then, between names that differ only in case,
// the names as they are. Every matching name has the same extension up to case, so
// the extension never decides. Names in a folder are unique, so this is a total order
// and any selection by it gives one list. std::string compares exactly so (its
// bytes as unsigned values, then its length).
struct Entry {
    std::string name;
    std::string key;
};

bool EntryBefore(const Entry& a, const Entry& b) {
    const int byKey = a.key.compare(b.key);
    return byKey != 0 ? byKey < 0 : a.name < b.name;
}

// Whether a name whose base is its first `base` bytes comes before `b`. Folded as it
// is compared, so a name that comes after (most names of a large folder) costs the
// bytes up to its first difference and no copy.
bool Before(std::string_view name, std::size_t base, const Entry& b) {
    const std::size_t n = std::min(base, b.key.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = Folded(name[i]), y = static_cast<unsigned char>(b.key[i]);
        if (x != y) return x < y;
    }
    if (base != b.key.size()) return base < b.key.size();
    return name < std::string_view(b.name);
}

Entry MakeEntry(std::string_view name, std::size_t base) {
    Entry e{std::string(name), std::string(base, '\0')};
    for (std::size_t i = 0; i < base; ++i) e.key[i] = static_cast<char>(Folded(name[i]));
    return e;
}

// Puts `e` in the place of the heap's top (the last of the kept names) and sifts it
// down: one pass where a pop and a push would make two.
void ReplaceTop(std::vector<Entry>& heap, Entry e) {
    const std::size_t n = heap.size();
    std::size_t at = 0;
    for (;;) {
        std::size_t child = 2 * at + 1;
        if (child >= n) break;
        if (child + 1 < n && EntryBefore(heap[child], heap[child + 1])) ++child;
        if (!EntryBefore(e, heap[child])) break;
        heap[at] = std::move(heap[child]);
        at = child;
    }
    heap[at] = std::move(e);
}

// Where the extension starts (its dot), when the name has the wanted one. The
// extension is what follows the last dot; a name needs something before that dot,
// since a dot at the start begins a hidden name, not an extension. `wanted` holds no
// dot, so a dot after the extension's own fails the comparison.
std::size_t MatchingDot(std::string_view name, std::string_view wanted) {
    if (name.size() < wanted.size() + 2) return std::string_view::npos;
    const std::size_t dot = name.size() - wanted.size() - 1;
    if (name[dot] != '.') return std::string_view::npos;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const char c = name[dot + 1 + i];
        if (c == '.' || Folded(c) != Folded(wanted[i])) return std::string_view::npos;
    }
    return dot;
}

// Regular files, directly or through a link; folders, devices, pipes and dangling
// links are not pictures. The entry's own type answers without a stat where the file
// system gives it.
bool IsRegularFile(int folder, unsigned char type, const char* name) {
    if (type == DT_REG) return true;
    if (type != DT_LNK && type != DT_UNKNOWN) return false;
    struct stat st {};
    return ::fstatat(folder, name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

// The first `keep` names so far, as a heap whose top is the last of them: a later
// name either comes after it and is only counted, or takes its place.
struct Kept {
    std::size_t keep;
    std::vector<Entry> heap;

    void Offer(std::string_view name, std::size_t base) {
        if (heap.size() < keep) {
            heap.push_back(MakeEntry(name, base));
            std::push_heap(heap.begin(), heap.end(), EntryBefore);
        } else if (keep > 0 && Before(name, base, heap.front())) {
            ReplaceTop(heap, MakeEntry(name, base));
        }
    }
};

// The folder's entries are read in large blocks straight from the kernel: a folder
// of 100,000 names costs a dozen reads, and no library call per name.
constexpr std::size_t kBlock = 256 * 1024;

}  // namespace

FolderListing ListFiles(const Machine& m, std::string_view extension, std::size_t keep,
                        const std::string& pattern) {
    return ListFolder(m.folder, extension, keep, pattern);
}

FolderListing ListFolder(const std::filesystem::path& path, std::string_view extension, std::size_t keep,
                         const std::string& pattern) {
    // Only reading the folder: nothing is written into it, so a read-only folder
    // lists like any other.
    const UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        const bool denied = errno == EACCES || errno == EPERM;
        throw ServiceError(denied ? kPermissionDenied : kPathNotFound, path.string());
    }
    FolderListing listing;
    Kept kept{keep, {}};
    const std::unique_ptr<char[]> block(new char[kBlock]);
    for (;;) {
        const ssize_t got = ::getdents64(folder.get(), block.get(), kBlock);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw ServiceError(kDeviceIoError, path.string());
        if (got == 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(block.get() + at);
            at += entry->d_reclen;
            const std::string_view name(entry->d_name);
            const std::size_t dot = MatchingDot(name, extension);
            if (dot == std::string_view::npos) continue;
            if (!pattern.empty() && ::fnmatch(pattern.c_str(), entry->d_name, FNM_CASEFOLD) != 0) continue;
            if (!IsRegularFile(folder.get(), entry->d_type, entry->d_name)) continue;
            ++listing.matching;
            kept.Offer(name, dot);
        }
    }
    std::sort_heap(kept.heap.begin(), kept.heap.end(), EntryBefore);
    listing.names.reserve(kept.heap.size());
    for (Entry& e : kept.heap) listing.names.push_back(std::move(e.name));
    return listing;
}

}  // namespace zv
