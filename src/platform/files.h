// SPDX-License-Identifier: MIT
#pragma once
// File services over the real files of the machine's folder.
//
// Names: trailing blanks are no part of a name. A name read resolves to the exact file
// if it exists, else to the one file whose name differs only in letter case; a name
// written is always the exact name.
// Reading never creates a file ("File not found"). Writing goes to a new temporary
// file beside the target (exclusive create, never through a link); CloseAll puts it
// in place by rename, after flushing it to disk when it replaces an existing file.
// AbandonAll (used after a failure) removes unfinished temporary files instead.
// Reads are buffered: a byte-at-a-time reader makes no system call per byte.
// Every failure is a ServiceError carrying the name as the program gave it (trailing
// blanks removed): "File not found" (also for a folder or anything but a regular
// file), "Permission denied", "Disk full" (any write that cannot be completed),
// "Path/File access error", "Bad file mode" (a service used on a file not open for it).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/service_error.h"

namespace zv {

struct Machine;
struct OpenFilesImpl;

// The set of open files of a machine (at most one binary file, one text input and
// one text output at a time, as the program uses them).
struct OpenFiles {
    OpenFiles();
    ~OpenFiles();
    OpenFiles(OpenFiles&&) noexcept;
    OpenFiles& operator=(OpenFiles&&) noexcept;
    std::unique_ptr<OpenFilesImpl> impl;
};

// The path a name stands for in the machine's folder: trailing blanks removed, letter
// case resolved against existing files. Does not check that the file exists.
std::filesystem::path ResolveName(const Machine& m, std::string_view name);
// The path a name to be written stands for: always the exact name (trailing blanks
// removed), never a file whose name differs from it only in letter case. Where the
// file system itself folds case, it decides which file that is.
std::filesystem::path ResolveOutputName(const Machine& m, std::string_view name);

// Binary input: positions are numbered from 1.
// Opening a binary file (either way) closes the binary file open before, as CloseAll
// would. Seek before position 1 or WriteAt there is "Illegal function call".
void OpenBinary(Machine& m, std::string_view name);  // existing file, read only
// As OpenBinary, but exactly the name given, never a file of another letter case: for a
// name the listing gave, which, when it has gone since, is "File not found" rather
// than its case twin.
void OpenBinaryExact(Machine& m, std::string_view name);
std::vector<std::uint8_t> ReadBytes(Machine& m, std::size_t n);  // next n bytes, or what remains
void Seek(Machine& m, std::int64_t position);                    // next byte read or written
std::int64_t LastPosition(Machine& m);                           // last byte read or written
std::int64_t BinarySize(Machine& m);                             // size of the open binary file

// Binary output: a new file (or a replacement) built in a temporary file; it holds
// exactly what was written (no tail of an old file), a gap reading as zeros.
void OpenBinaryOut(Machine& m, std::string_view name);
void WriteAt(Machine& m, std::int64_t position, std::span<const std::uint8_t> bytes);

// Text items, separated by commas or line ends (CR LF, CR or LF), leading blanks
// and empty lines skipped, trailing blanks dropped; an item in double quotes may hold
// commas. AtEnd is true when no further item follows. A number item that is not a
// number is "Type mismatch"; an integer outside -32768..32767 is "Overflow".
void OpenTextIn(Machine& m, std::string_view name);
bool AtEnd(Machine& m);
std::string ReadItem(Machine& m);                     // as text; "Input past end of file" at the end
double ReadItemReal(Machine& m);                      // as a real number
std::int16_t ReadItemInteger(Machine& m);             // as a 16-bit integer (rounded, half to even)
void OpenTextOut(Machine& m, std::string_view name);  // a new content, put in place by CloseAll
void WriteItems(Machine& m,
                std::span<const double> values);  // "1,2,3" + CR LF, numbers as PrintNumber's digits

// Memory-image files: the 7-byte head (mark 253, segment, offset, length L) then L bytes
// (read back as a snapshot by LoadBsv, bounded).
// Saving builds the file as the binary output, which CloseAll puts in place, together
// with a text output written beside it: a snapshot and its palette are replaced as a
// pair (more than 65,535 bytes is "Illegal function call").
void SaveMemoryImage(Machine& m, std::string_view name, std::span<const std::uint8_t> data);

// Removes the file or link (never what a link points at) of exactly this name, never
// one of another letter case: "File not found" when it is gone. A folder is refused,
// and so is a read-only file ("Permission denied": no write permission for the
// caller, or none set at all).
void DeleteFile(Machine& m, std::string_view name);
// Closes every file; writes are put in place. A write that fails here ("Disk full")
// leaves the old file whole and its temporary file removed; the other files are
// still closed and the failure is reported. A binary and a text output open together
// are put in place as a pair, the text file first: when either fails, both old files
// stay as they were.
void CloseAll(Machine& m);
void AbandonAll(Machine& m);  // closes every file; unfinished writes are discarded

// Replaces made durable at batch cost. A write that replaces an existing file must be
// on the disk before its rename makes it the only copy, and one sync per file makes a
// batch over existing outputs many times slower than over new ones. While a
// GroupedReplaces lives, such a write is completed when it is closed and its
// writeback started, and it waits: the old file stays in place, the new one under its
// temporary name (removed by a signal, like any unfinished file). SettleReplaces syncs
// and renames every waiting file; a group that reaches kReplaceGroup files is settled
// at once, and so is one holding a name about to be opened again. New files and pairs
// (a snapshot and its palette) are put in place at once, as always.
class GroupedReplaces {
   public:
    explicit GroupedReplaces(Machine& m);
    // Settles what still waits. Reached without a SettleReplaces only when the work
    // ended early on another failure, the one reported: a file that fails here is
    // left as it was.
    ~GroupedReplaces();
    GroupedReplaces(const GroupedReplaces&) = delete;
    GroupedReplaces& operator=(const GroupedReplaces&) = delete;

   private:
    Machine& m_;
};
// Puts every waiting replace in place, each synced before its rename. Each that fails
// leaves its target as it was and its temporary file removed. Returns the failure of
// every file that failed since the last call, in the order settled, including those
// of groups settled on their own (full, or a name opened again).
std::vector<ServiceError> SettleReplaces(Machine& m);
// How many completed writes have been put to wait for their group so far: a write
// that leaves it unchanged was put in place at once (a new file, or a pair).
std::uint64_t WaitedReplaces(Machine& m);

}  // namespace zv
