// SPDX-License-Identifier: MIT
#include "platform/pair_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/error_words.h"
#include "platform/file_names.h"
#include "platform/service_error.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = ".zv";
constexpr std::string_view kJournalSuffix = ".pair";
constexpr std::string_view kKeptSuffix = ".old";
constexpr std::size_t kHexDigits = 16;
// The record: a mark, the four names each ended by a NUL (no name holds one), an end
// mark. One that does not end with the end mark was cut short before any rename.
constexpr std::string_view kMark{"ZVPAIR1\0", 8};
constexpr std::string_view kEnd{"END\0", 4};
constexpr std::size_t kLongestRecord = kMark.size() + 4 * 256 + kEnd.size();

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// ".zv" and 16 hex digits, then exactly `suffix`.
bool IsOurName(std::string_view name, std::string_view suffix) {
    if (name.size() != kPrefix.size() + kHexDigits + suffix.size()) return false;
    if (!name.starts_with(kPrefix) || !name.ends_with(suffix)) return false;
    for (char c : name.substr(kPrefix.size(), kHexDigits))
        if (!IsHexDigit(c)) return false;
    return true;
}

fs::path FolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

bool Exists(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the open journal is still the one of its name: a writer that removed it
// while another waited for its lock leaves the waiter holding a file of no name.
bool StillNamed(int fd, const fs::path& path, struct stat& held) {
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(held, named);
}

bool ReadRecord(int fd, const fs::path& folder, PairNames& names) {
    std::array<char, kLongestRecord> bytes{};
    const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), 0);
    if (got <= 0) return false;
    const std::string_view text(bytes.data(), static_cast<std::size_t>(got));
    if (!text.starts_with(kMark) || !text.ends_with(kEnd)) return false;
    std::string_view rest = text.substr(kMark.size(), text.size() - kMark.size() - kEnd.size());
    std::array<fs::path*, 4> fields{&names.firstTarget, &names.firstTemporary, &names.lastTarget,
                                    &names.lastTemporary};
    for (fs::path* field : fields) {
        const std::size_t end = rest.find('\0');
        if (end == std::string_view::npos || end == 0) return false;
        const std::string_view name = rest.substr(0, end);
        if (name.find('/') != std::string_view::npos || name == "." || name == "..") return false;
        *field = folder / std::string(name);
        rest.remove_prefix(end + 1);
    }
    return rest.empty();
}

// Finishes what a dead writer recorded: while the last temporary file is there the
// last rename has not been made, and the completed files are renamed into place (the
// first one too if it still waits). Where a rename fails, the first target gets its
// old file back from where it was kept.
void FinishRecorded(const PairNames& n, const fs::path& kept) {
    if (!Exists(n.lastTemporary)) return;
    bool done = !Exists(n.firstTemporary) || ::rename(n.firstTemporary.c_str(), n.firstTarget.c_str()) == 0;
    done = done && ::rename(n.lastTemporary.c_str(), n.lastTarget.c_str()) == 0;
    if (done) return;
    if (Exists(kept)) ::rename(kept.c_str(), n.firstTarget.c_str());
    ::unlink(n.firstTemporary.c_str());
    ::unlink(n.lastTemporary.c_str());
}

void FinishFrom(int fd, const fs::path& journal, const fs::path& kept) {
    PairNames names;
    if (ReadRecord(fd, FolderOf(journal), names)) FinishRecorded(names, kept);
    ::unlink(kept.c_str());
}

std::uint64_t NameHash(std::string_view name) {
    std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace

std::string PairJournalName(std::string_view lastName) {
    // Letter case folded: where the file system ignores case, x.bsv and X.BSV are one
    // pair and must share one lock. Elsewhere two such pairs only take turns, and each
    // record names its own files.
    char text[40];
    std::snprintf(text, sizeof text, ".zv%016llx.pair",
                  static_cast<unsigned long long>(NameHash(FoldCase(lastName))));
    return text;
}

bool IsPairJournalName(std::string_view name) { return IsOurName(name, kJournalSuffix); }

bool IsPairKeptName(std::string_view name) {
    return name.ends_with(kKeptSuffix) && IsPairJournalName(name.substr(0, name.size() - kKeptSuffix.size()));
}

PairJournal::PairJournal(const fs::path& lastTarget, const std::string& name)
    : path_(FolderOf(lastTarget) / PairJournalName(lastTarget.filename().string())), name_(name) {
    kept_ = path_;
    kept_ += kKeptSuffix;
    for (int attempt = 0; attempt < 100; ++attempt) {
        UniqueFd fd(::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.get() < 0) throw ServiceError(OpenFailure(errno), name_);
        while (::flock(fd.get(), LOCK_EX) != 0) {
            if (errno != EINTR) throw ServiceError(kPathFileAccessError, name_);
        }
        struct stat held {};
        if (!StillNamed(fd.get(), path_, held)) continue;
        // A record of another user's is not followed: its names are theirs to say.
        if (held.st_size > 0 && held.st_uid == ::geteuid()) {
            FinishFrom(fd.get(), path_, kept_);
            if (::ftruncate(fd.get(), 0) != 0) throw ServiceError(WriteFailure(errno), name_);
        }
        fd_ = std::move(fd);
        return;
    }
    throw ServiceError(kPathFileAccessError, name_);
}

PairJournal::~PairJournal() {
    if (fd_.get() < 0) return;
    // Removed while still held, so that a writer waiting for it finds no name and
    // makes a fresh one.
    ::unlink(kept_.c_str());
    ::unlink(path_.c_str());
}

void PairJournal::Record(const PairNames& names, bool sync) {
    std::string record(kMark);
    for (const fs::path* p :
         {&names.firstTarget, &names.firstTemporary, &names.lastTarget, &names.lastTemporary}) {
        record += p->filename().string();
        record += '\0';
    }
    record += kEnd;
    for (std::size_t done = 0; done < record.size();) {
        const ssize_t put =
            ::pwrite(fd_.get(), record.data() + done, record.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) throw ServiceError(WriteFailure(put < 0 ? errno : ENOSPC), name_);
        done += static_cast<std::size_t>(put);
    }
    if (sync && ::fsync(fd_.get()) != 0) throw ServiceError(WriteFailure(errno), name_);
}

bool FinishAbandonedPair(const fs::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
    struct stat held {};
    // Another user's pair is theirs to finish.
    if (!StillNamed(fd.get(), path, held) || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid())
        return false;
    fs::path kept = path;
    kept += kKeptSuffix;
    FinishFrom(fd.get(), path, kept);
    ::unlink(path.c_str());
    return true;
}

}  // namespace zv
