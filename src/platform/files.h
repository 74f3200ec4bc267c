#pragma once
// File services over the real files of the machine's folder.
//
// Names: trailing blanks are no part of a name. A name resolves to the exact file if
// it exists, else to the one file whose name differs only in letter case.
// Reading never creates a file ("File not found"). Writing goes to a new temporary
// file beside the target (exclusive create, never through a link); CloseAll puts it
// in place by rename, after flushing it to disk when it replaces an existing file.
// AbandonAll (used after a failure) removes unfinished temporary files instead.
// Reads are buffered: a byte-at-a-time reader makes no system call per byte.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// Binary input: positions are numbered from 1.
void OpenBinary(Machine& m, std::string_view name);              // existing file, read only
std::vector<std::uint8_t> ReadBytes(Machine& m, std::size_t n);  // next n bytes, or what remains
void Seek(Machine& m, std::int64_t position);                    // next byte read or written
std::int64_t LastPosition(Machine& m);                           // last byte read or written
std::int64_t BinarySize(Machine& m);                             // size of the open binary file

// Binary output: a new file (or a replacement) built in a temporary file.
void OpenBinaryOut(Machine& m, std::string_view name);
void WriteAt(Machine& m, std::int64_t position, std::span<const std::uint8_t> bytes);

// Text items, separated by commas or line ends, leading blanks skipped.
void OpenTextIn(Machine& m, std::string_view name);
bool AtEnd(Machine& m);
std::string ReadItem(Machine& m);          // as text; "Input past end of file" at the end
double ReadItemReal(Machine& m);           // as a real number
std::int16_t ReadItemInteger(Machine& m);  // as a 16-bit integer (rounded, half to even)
void OpenTextOut(Machine& m, std::string_view name);          // created or emptied
void WriteItems(Machine& m, std::span<const double> values);  // "1,2,3" + CR LF

// Memory-image files: the 7-byte head (mark 253, segment, offset, length L) then L bytes.
void SaveMemoryImage(Machine& m, std::string_view name, std::span<const std::uint8_t> data);
// Reads L bytes into the start of buffer and returns L. A file shorter than its head
// and data is "Bad file mode"; an L larger than the buffer is refused the same way.
std::size_t LoadMemoryImage(Machine& m, std::string_view name, std::span<std::uint8_t> buffer);

void DeleteFile(Machine& m, std::string_view name);
void CloseAll(Machine& m);    // closes every file; finished writes are put in place
void AbandonAll(Machine& m);  // closes every file; unfinished writes are discarded

// The regular files (or links to them) of the folder whose extension equals
// `extension` (without the dot) in any letter case, ordered by extension, then by
// name, letters compared without case. Folders are never listed.
std::vector<std::string> ListFiles(const Machine& m, std::string_view extension);

}  // namespace zv
