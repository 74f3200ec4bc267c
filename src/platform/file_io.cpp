// SPDX-License-Identifier: MIT
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/error_words.h"
#include "platform/pair_journal.h"
#include "platform/service_error.h"
#include "platform/unfinished_files.h"

namespace zv {
namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

// A fresh, hard-to-guess name for a temporary file. It starts with a dot and ends
// in ".tmp", so a listing of picture files never shows it. The name mixes the 16
// random bytes the kernel gives every process at its start (read without a system
// call), the monotonic clock in nanoseconds (read without one too) and the attempt:
// no two names of one run are alike, another user cannot foresee them, and a batch of
// hundreds of files asks the kernel for no randomness per file.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::string RandomTemporaryName(int attempt) {
    std::uint64_t seed[2] = {0, 0};
    if (const auto* random = reinterpret_cast<const unsigned char*>(getauxval(AT_RANDOM))) {
        std::memcpy(seed, random, sizeof seed);
    }
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::uint64_t value = Mix(seed[0] ^ Mix(seed[1] ^ Mix(now ^ static_cast<std::uint64_t>(attempt))));
    char text[40];
    std::snprintf(text, sizeof text, ".zv%016llx.tmp", static_cast<unsigned long long>(value));
    return text;
}

// The folder a target is in, as a path the system calls take.
std::filesystem::path FolderOf(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// The name under /proc by which an open file can be linked into a folder.
std::string DescriptorPath(int fd) {
    char text[32];
    std::snprintf(text, sizeof text, "/proc/self/fd/%d", fd);
    return text;
}

// A replacement belongs to whoever the replaced file belonged to, with its mode: a
// user's 0640 file replaced by root stays the user's and unreadable to others. Where
// the caller may not give the file away (anyone but root, to another user), it stays
// the caller's; the mode is set after the owner, since a change of owner may clear
// mode bits.
void KeepOwnerAndMode(int fd, const FileWriter::Keeping& keep) {
    if (keep.owner != ::geteuid() || keep.group != ::getegid()) {
        // Failing that, the group alone, which an owner in both groups may give; and
        // failing that too the file stays the caller's, as said above.
        if (::fchown(fd, keep.owner, keep.group) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), keep.group) != 0)
            return static_cast<void>(::fchmod(fd, keep.mode));
    }
    ::fchmod(fd, keep.mode);
}

}  // namespace

bool IsWriteProtected(const std::filesystem::path& path, const struct stat& st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

void UniqueFd::Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool UniqueFd::Close() {
    if (fd_ < 0) return true;
    const int result = ::close(Release());
    return result == 0 || errno == EINTR;
}

// A temporary file is locked by its writer for as long as it is written and waits
// to be put in place, so that the sweep at the start of another run (which removes
// only what nobody holds) never takes it. True when the lock is had on a file that
// still has its name: a sweep that took the file in the moment between its making
// and its locking has unlinked it, and the writer makes another.
bool LockAsWriter(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) return true;  // no locks here: nothing sweeps by them either
    }
    struct stat st {};
    return ::fstat(fd, &st) != 0 || st.st_nlink > 0;
}

// ---- FileWriter

FileWriter::FileWriter(const std::filesystem::path& target, std::string name, TemporaryNamer namer,
                       bool targetAbsent)
    : target_(target), name_(std::move(name)) {
    const bool namesGiven = namer != nullptr;
    if (namer == nullptr) namer = RandomTemporaryName;
    struct stat existing {};
    std::optional<Keeping> keep;
    if (!targetAbsent && ::lstat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) throw ServiceError(kPathFileAccessError, name_);
        replaces_ = true;
        if (S_ISREG(existing.st_mode)) {
            // A file its owner made read-only is not replaced behind their back, just as
            // opening it for writing would have been refused.
            if (IsWriteProtected(target, existing)) throw ServiceError(kPermissionDenied, name_);
            keep = Keeping{existing.st_mode & 0777, existing.st_uid, existing.st_gid};
        }
        // A link of the target's name is replaced by the new file; whatever it
        // points at is never written.
    }
    if (!replaces_ && !namesGiven && OpenUnnamed()) return;
    OpenTemporary(namer, keep);
}

bool FileWriter::OpenUnnamed() {
    // A new output is built in the folder's unnamed file and linked under its name
    // when complete: one folder operation instead of a create and a rename. It needs
    // no entry for the signal handlers either, since a file without a name vanishes
    // by itself when the program ends however it ends. Where the file system has no
    // unnamed files (or refuses this one for any reason) the named temporary file is
    // made instead, and reports whatever is wrong with the folder.
    const int fd = ::open(FolderOf(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    fd_ = UniqueFd(fd);
    unnamed_ = true;
    return true;
}

void FileWriter::OpenTemporary(TemporaryNamer namer, const std::optional<Keeping>& keep) {
    const std::filesystem::path folder = FolderOf(target_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = folder / namer(attempt);
        // O_EXCL with O_CREAT refuses any existing entry, a link included, so nothing
        // planted under the temporary name is ever written through. The file is
        // registered for the signal handlers in the same breath as it is made.
        EndingSignalsHeld held;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 && !LockAsWriter(fd)) {
            ::close(fd);
            continue;
        }
        if (fd >= 0) {
            fd_ = UniqueFd(fd);
            unfinishedEntry_ = RegisterUnfinishedFile(candidate);
            temporary_ = std::move(candidate);
            if (keep) KeepOwnerAndMode(fd, *keep);
            return;
        }
        if (errno != EEXIST) throw ServiceError(OpenFailure(errno), name_);
    }
    throw ServiceError(kPathFileAccessError, name_);
}

void FileWriter::NameUnnamed() {
    Flush();
    // Locked before it has a name, so no sweep ever finds it unlocked.
    LockAsWriter(fd_.get());
    const std::string self = DescriptorPath(fd_.get());
    const std::filesystem::path folder = FolderOf(target_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = folder / RandomTemporaryName(attempt);
        EndingSignalsHeld held;
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            unfinishedEntry_ = RegisterUnfinishedFile(candidate);
            temporary_ = std::move(candidate);
            unnamed_ = false;
            return;
        }
        if (errno != EEXIST) break;
    }
    // No link to the unnamed file to be had (no /proc): its content goes into a named
    // temporary file of the usual kind.
    UniqueFd unnamed = std::move(fd_);
    unnamed_ = false;
    OpenTemporary(RandomTemporaryName, std::nullopt);
    std::vector<std::uint8_t> buffer(kBufferBytes);
    for (std::int64_t at = 0; at < size_;) {
        const ssize_t got = ::pread(unnamed.get(), buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) Fail(kDeviceIoError);
        pending_.assign(buffer.begin(), buffer.begin() + got);
        pendingStart_ = at;
        Flush();
        at += got;
    }
}

bool FileWriter::LinkUnnamed(int& error) {
    if (::linkat(AT_FDCWD, DescriptorPath(fd_.get()).c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) !=
        0) {
        error = errno;
        return false;
    }
    unnamed_ = false;
    if (!fd_.Close()) {
        // A late write error: the file under the name is not the whole file.
        const int closeError = errno;
        ::unlink(target_.c_str());
        Fail(WriteFailure(closeError));
    }
    return true;
}

FileWriter::~FileWriter() { Abandon(); }

FileWriter::FileWriter(FileWriter&& other) noexcept
    : fd_(std::move(other.fd_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      name_(std::move(other.name_)),
      replaces_(other.replaces_),
      unnamed_(other.unnamed_),
      size_(other.size_),
      pending_(std::move(other.pending_)),
      pendingStart_(other.pendingStart_),
      unfinishedEntry_(other.unfinishedEntry_) {
    other.temporary_.clear();
    other.unfinishedEntry_ = -1;
}

FileWriter& FileWriter::operator=(FileWriter&& other) noexcept {
    if (this != &other) {
        Abandon();
        fd_ = std::move(other.fd_);
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
        other.temporary_.clear();
        name_ = std::move(other.name_);
        replaces_ = other.replaces_;
        unnamed_ = other.unnamed_;
        size_ = other.size_;
        pending_ = std::move(other.pending_);
        pendingStart_ = other.pendingStart_;
        unfinishedEntry_ = other.unfinishedEntry_;
        other.unfinishedEntry_ = -1;
    }
    return *this;
}

void FileWriter::Fail(const char* message) {
    Abandon();
    throw ServiceError(message, name_);
}

void FileWriter::WriteAt(std::int64_t offset, std::span<const std::uint8_t> bytes) {
    if (fd_.get() < 0) throw ServiceError(kBadFileMode, name_);
    if (pending_.empty() || offset != pendingStart_ + static_cast<std::int64_t>(pending_.size())) {
        Flush();
        pendingStart_ = offset;
    }
    // Room for a whole buffer at once, so that row after row is added without the
    // vector growing (and copying itself) step by step.
    if (pending_.capacity() < kBufferBytes) pending_.reserve(kBufferBytes + bytes.size());
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    size_ = std::max(size_, offset + static_cast<std::int64_t>(bytes.size()));
    if (pending_.size() >= kBufferBytes) Flush();
}

void FileWriter::Flush() {
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t put = ::pwrite(fd_.get(), pending_.data() + done, pending_.size() - done,
                                     pendingStart_ + static_cast<std::int64_t>(done));
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else {
            pending_.clear();
            Fail(WriteFailure(put < 0 ? errno : ENOSPC));
        }
    }
    pending_.clear();
}

void FileWriter::Complete() {
    if (fd_.get() < 0) throw ServiceError(kBadFileMode, name_);
    Flush();
    // Replacing an existing file: its new content must be on the disk before the
    // rename makes it the only copy. The file stays open, and so locked, until then.
    if (replaces_ && ::fsync(fd_.get()) != 0) Fail(WriteFailure(errno));
}

void FileWriter::Rename() {
    EndingSignalsHeld held;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        Abandon();
        throw ServiceError(error == EISDIR ? kPathFileAccessError : OpenFailure(error), name_);
    }
    ForgetUnfinishedFile(unfinishedEntry_);
    unfinishedEntry_ = -1;
    temporary_.clear();
}

void FileWriter::CloseInPlace() {
    // A late write error, where the file system reports one only now: the file in
    // place is not known to be whole, and that is said.
    if (!fd_.Close()) throw ServiceError(WriteFailure(errno), name_);
}

void FileWriter::Place() {
    Rename();
    CloseInPlace();
}

void FileWriter::StartWriteback() {
    if (fd_.get() < 0) throw ServiceError(kBadFileMode, name_);
    Flush();
    // Only a start: where the file system cannot do it, the sync before the rename
    // does the whole work, as it always may.
    ::sync_file_range(fd_.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

void FileWriter::Commit() {
    if (unnamed_) {
        if (fd_.get() < 0) throw ServiceError(kBadFileMode, name_);
        Flush();
        int error = 0;
        if (LinkUnnamed(error)) return;
        // The name was taken meanwhile (by another program): the file is replaced as
        // any existing file is, synced first. Without links by descriptor (no /proc)
        // the file is put in place by a rename as well.
        if (error == EEXIST) replaces_ = true;
        NameUnnamed();
    }
    Complete();
    Place();
}

void FileWriter::Abandon() noexcept {
    unnamed_ = false;
    // A writer moved from or already done has nothing to remove (and holds back no
    // signals for it: every move of a writer ends one such).
    if (fd_.get() < 0 && temporary_.empty() && unfinishedEntry_ < 0) {
        pending_.clear();
        return;
    }
    EndingSignalsHeld held;
    fd_.Reset();
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    ForgetUnfinishedFile(unfinishedEntry_);
    unfinishedEntry_ = -1;
    temporary_.clear();
    pending_.clear();
}

void CommitTogether(FileWriter& first, FileWriter& last) {
    try {
        // Two files put in place as one are renamed from named temporary files,
        // completed in their order.
        if (first.unnamed_) first.NameUnnamed();
        first.Complete();
        if (last.unnamed_) last.NameUnnamed();
        last.Complete();
    } catch (const ServiceError&) {
        first.Abandon();
        last.Abandon();
        throw;
    }
    // Under the pair's journal (its lock, and the record that lets the next run finish
    // the pair if this one dies between the renames). The old file of `first` stays
    // reachable under the journal's kept name until `last` is in place, so that a
    // failure of the second rename can undo the first.
    std::optional<PairJournal> journal;
    try {
        journal.emplace(last.target_, last.name_);
        journal->Record({first.target_, first.temporary_, last.target_, last.temporary_},
                        first.replaces_ || last.replaces_);
    } catch (const ServiceError&) {
        first.Abandon();
        last.Abandon();
        throw;
    }
    EndingSignalsHeld held;
    const std::filesystem::path& kept = journal->keptPath();
    bool haveKept = false;
    if (first.replaces_) {
        haveKept = ::link(first.target_.c_str(), kept.c_str()) == 0;
        // One left by a run that died before its journal had a record.
        if (!haveKept && errno == EEXIST && ::unlink(kept.c_str()) == 0)
            haveKept = ::link(first.target_.c_str(), kept.c_str()) == 0;
    }
    try {
        first.Rename();
    } catch (const ServiceError&) {
        last.Abandon();
        throw;
    }
    try {
        last.Rename();
    } catch (const ServiceError&) {
        if (haveKept)
            ::rename(kept.c_str(), first.target_.c_str());
        else if (!first.replaces_)
            ::unlink(first.target_.c_str());
        throw;
    }
    first.CloseInPlace();
    last.CloseInPlace();
    journal.reset();  // removed before the held signals are let through
}

}  // namespace zv
