// SPDX-License-Identifier: MIT
#pragma once
// The two kinds of open file under the file services: a buffered reader of an
// existing file, and a writer that builds a file in an exclusive temporary beside
// its target and puts it in place only when complete.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zv {

// True when the file's owner made it read-only: the caller may not write it, or no
// write permission is set for anyone. The second test is what keeps a read-only
// file read-only for a caller whom the system lets write anything (root).
bool IsWriteProtected(const std::filesystem::path& path, const struct stat& st);

// A file descriptor closed when it ends.
class UniqueFd {
   public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = other.Release();
        }
        return *this;
    }
    int get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset();
    // Closes now and reports whether the close succeeded (a late write error shows here).
    bool Close();

   private:
    int fd_ = -1;
};

// Reads an existing regular file through a buffer, so byte-sized reads cost no system
// call each. Failures carry `name`, the name the program asked for.
class FileReader {
   public:
    // "File not found" when the file is missing or is not a regular file.
    FileReader(const std::filesystem::path& path, std::string name);
    // As the constructor, but no reader (and no failure) when nothing has the name,
    // so a caller can try another name without first looking whether this one exists.
    static std::optional<FileReader> OpenIfPresent(const std::filesystem::path& path, std::string name);
    FileReader(FileReader&&) noexcept = default;
    FileReader& operator=(FileReader&&) noexcept = default;

    // Copies up to out.size() bytes from the current offset; returns how many.
    std::size_t Read(std::span<std::uint8_t> out);
    int Get();   // the next byte, or -1 at the end
    int Peek();  // the next byte without taking it, or -1
    void SeekTo(std::int64_t offset) { offset_ = offset; }
    std::int64_t Offset() const { return offset_; }
    std::int64_t Size() const { return size_; }
    const std::string& name() const { return name_; }

   private:
    FileReader(int fd, std::string name);  // takes an open descriptor
    bool Fill();                           // loads the buffer at offset_; false at the end

    UniqueFd fd_;
    std::string name_;
    std::int64_t size_ = 0;
    std::int64_t offset_ = 0;  // of the next byte handed out
    std::vector<std::uint8_t> buffer_;
    std::int64_t bufferStart_ = 0;
    std::size_t bufferLength_ = 0;
};

// Builds a file in a new temporary file beside `target` (created exclusively, never
// through a link) and renames it over the target on Commit. A new output (nothing has
// the target's name) is built in the folder's unnamed file instead, where the file
// system has them, and linked under its name on Commit. Until then the target, if it
// exists, is untouched; an unfinished writer removes its temporary file.
class FileWriter {
   public:
    // Names the temporary file of a given attempt (0, 1, ...); an attempt whose name
    // is taken by any entry, a link included, moves on to the next. The default gives
    // random hidden names ending in ".tmp"; tests pass a predictable one, and a writer
    // given one always uses a named temporary file.
    using TemporaryNamer = std::string (*)(int attempt);
    // `targetAbsent`: the caller has just found that nothing has the target's name, so
    // the writer need not look again.
    FileWriter(const std::filesystem::path& target, std::string name, TemporaryNamer namer = nullptr,
               bool targetAbsent = false);
    // What a replacement takes over from the file it replaces.
    struct Keeping {
        mode_t mode;
        uid_t owner;
        gid_t group;
    };
    ~FileWriter();
    FileWriter(FileWriter&&) noexcept;
    FileWriter& operator=(FileWriter&&) noexcept;

    // Writes at a byte offset from 0; a gap before it reads back as zeros.
    void WriteAt(std::int64_t offset, std::span<const std::uint8_t> bytes);
    void Append(std::span<const std::uint8_t> bytes) { WriteAt(size_, bytes); }
    std::int64_t Size() const { return size_; }
    const std::string& name() const { return name_; }
    const std::filesystem::path& temporaryPath() const { return temporary_; }

    const std::filesystem::path& target() const { return target_; }
    bool replaces() const { return replaces_; }  // an existing file is being replaced

    // Writes out what is buffered and has the kernel start writing the file to the
    // disk, without waiting for it; a Commit later finds most of the work done.
    void StartWriteback();
    // Puts the file in place; after a failure ("Disk full", ...) the temporary file is
    // gone and the target is as it was.
    void Commit();
    // Removes the temporary file; the target is as it was.
    void Abandon() noexcept;

    // Puts two files in place as one, `first` then `last`: both are completed before
    // either target changes, and when one fails both targets are left as they were
    // (the old file of `first` is kept aside until `last` is in place). The ending
    // signals are held back meanwhile, so a signal finds both old files or both new;
    // a process killed outright between the renames leaves the pair's journal, from
    // which the next run finishes it (pair_journal.h). Two processes replacing one
    // pair take turns by the journal's lock.
    friend void CommitTogether(FileWriter& first, FileWriter& last);

   private:
    bool OpenUnnamed();  // the folder's unnamed file, for a new output; false if none
    void OpenTemporary(TemporaryNamer namer, const std::optional<Keeping>& keep);
    void NameUnnamed();  // gives the unnamed file a registered temporary name
    // Links the complete unnamed file under the target's name; false (with the error)
    // when the name is taken or the link cannot be made.
    bool LinkUnnamed(int& error);
    void Flush();
    void Complete();      // everything written, on the disk when it replaces a file
    void Rename();        // renames the completed file over the target
    void CloseInPlace();  // closes it (and gives up its lock) once it is in place
    void Place();         // both
    [[noreturn]] void Fail(const char* message);

    UniqueFd fd_;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::string name_;
    bool replaces_ = false;  // an existing file is being replaced: flush it to disk first
    bool unnamed_ = false;   // a new output built in the folder's unnamed file
    std::int64_t size_ = 0;
    std::vector<std::uint8_t> pending_;  // bytes not yet written, from pendingStart_
    std::int64_t pendingStart_ = 0;
    int unfinishedEntry_ = -1;  // the temporary file's entry for the signal handlers
};

void CommitTogether(FileWriter& first, FileWriter& last);

}  // namespace zv
