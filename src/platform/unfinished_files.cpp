// SPDX-License-Identifier: MIT
#include "platform/unfinished_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/pair_journal.h"

namespace zv {
namespace {

// A signal handler can reach nothing but static storage, so the registry is one of
// the program's few pieces of state outside the session. At most a binary and a text
// output are open at once in a session, beside a group of replaces waiting to be put
// in place, and the commands for scripts run a session on every core. The table is
// sized for many cores: untouched entries cost no memory.
// Several threads write at once, so an entry is claimed with an atomic exchange
// (lock-free, hence safe in a handler too): free, then being filled, then holding a
// path the handler may remove.
constexpr int kEntries = 64 * (2 + kReplaceGroup);
constexpr std::size_t kPathBytes = 4096;
enum : int { kFree = 0, kFilling = 1, kHeld = 2 };
struct Entry {
    std::atomic<int> state{kFree};
    char path[kPathBytes]{};
};
static_assert(std::atomic<int>::is_always_lock_free);
Entry registry[kEntries];

constexpr std::string_view kPrefix = ".zv";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kHexDigits = 16;

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

EndingSignalsHeld::EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : kEndingSignals) sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

int RegisterUnfinishedFile(const std::filesystem::path& path) {
    std::error_code ec;
    const std::string full = std::filesystem::absolute(path, ec).string();
    if (ec || full.size() >= kPathBytes) return -1;
    for (int i = 0; i < kEntries; ++i) {
        Entry& e = registry[i];
        int expected = kFree;
        if (!e.state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(e.path, full.c_str(), full.size() + 1);
        e.state.store(kHeld);
        return i;
    }
    return -1;
}

void ForgetUnfinishedFile(int entry) {
    if (entry < 0 || entry >= kEntries) return;
    registry[entry].state.store(kFree);
}

void RemoveUnfinishedFiles() noexcept {
    for (Entry& e : registry) {
        if (e.state.load() != kHeld) continue;
        unlink(e.path);
        e.state.store(kFree);
    }
}

bool IsTemporaryName(std::string_view name) {
    if (name.size() != kPrefix.size() + kHexDigits + kSuffix.size()) return false;
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
    for (char c : name.substr(kPrefix.size(), kHexDigits))
        if (!IsHexDigit(c)) return false;
    return true;
}

bool IsLeftoverName(std::string_view name) {
    // An old file kept aside by an earlier version's pair replace ended in ".tmp.old".
    const bool keptByOldPair = name.ends_with(".old") && IsTemporaryName(name.substr(0, name.size() - 4));
    return IsTemporaryName(name) || keptByOldPair || IsPairJournalName(name) || IsPairKeptName(name);
}

namespace {

// Removes one temporary file of ours that nobody holds: a writer locks its file for as
// long as it is written or waits to be put in place, so one that can be locked here
// belongs to a run that ended. Another user's files are left to them.
bool RemoveIfNobodyHolds(int folderFd, const char* name) {
    const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    struct stat held {
    }, named{};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
        ::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev && S_ISREG(held.st_mode) && held.st_uid == ::geteuid())
        removed = ::unlinkat(folderFd, name, 0) == 0;
    ::close(fd);
    return removed;
}

}  // namespace

int SweepLeftovers(const std::filesystem::path& folder, const std::vector<std::string>& names) {
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return 0;
    int removed = 0;
    // Pairs first: finishing one needs its completed temporary files.
    for (const std::string& name : names) {
        if (IsPairJournalName(name) && FinishAbandonedPair(folder / name)) ++removed;
    }
    for (const std::string& name : names) {
        if (IsPairJournalName(name)) continue;
        if (IsPairKeptName(name)) {
            // Kept by a pair replace: its journal's business while the journal is there.
            struct stat st {};
            const std::string journal = name.substr(0, name.size() - 4);
            if (::fstatat(folderFd, journal.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
        }
        if (RemoveIfNobodyHolds(folderFd, name.c_str())) ++removed;
    }
    ::close(folderFd);
    return removed;
}

std::vector<std::string> FindLeftovers(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return found;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsLeftoverName(entry->d_name)) found.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return found;
}

int SweepLeftovers(const std::filesystem::path& folder) {
    return SweepLeftovers(folder, FindLeftovers(folder));
}

}  // namespace zv
