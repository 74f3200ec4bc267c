#include "platform/unfinished_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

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

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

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

int RemoveStaleTemporaryFiles(const std::filesystem::path& folder, std::time_t runStart) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_mtime >= runStart) continue;
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace zv
