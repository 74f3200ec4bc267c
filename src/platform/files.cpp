// SPDX-License-Identifier: MIT
// Binary and text files, deletion and closing: the file services over OpenFiles.
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <exception>
#include <utility>

#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/machine.h"
#include "platform/open_files_impl.h"
#include "platform/service_error.h"
#include "platform/unfinished_files.h"

namespace zv {
namespace {

OpenFilesImpl& Files(Machine& m) {
    if (!m.files.impl) m.files.impl = std::make_unique<OpenFilesImpl>();
    return *m.files.impl;
}

// Puts every waiting replace in place; each that fails is kept for SettleReplaces to
// report, so that no file of a group passes as written when it was not.
void Settle(OpenFilesImpl& f) {
    std::vector<FileWriter> group = std::move(f.waiting);
    f.waiting.clear();
    for (FileWriter& writer : group) {
        try {
            writer.Commit();
        } catch (const ServiceError& e) {
            f.settleFailures.push_back(e);
        }
    }
}

// Puts a finished write in place, or, for a replace while replaces are grouped, starts
// its writeback and lets it wait for its group.
void CommitIfOpen(OpenFilesImpl& f, std::optional<FileWriter>& writer) {
    if (!writer) return;
    FileWriter done = std::move(*writer);
    writer.reset();
    if (!f.groupReplaces || !done.replaces()) {
        done.Commit();
        return;
    }
    done.StartWriteback();
    f.waiting.push_back(std::move(done));
    ++f.waited;
    if (f.waiting.size() >= static_cast<std::size_t>(kReplaceGroup)) Settle(f);
}

// Closes the binary file, whichever way it was open, before another takes its place.
void CloseBinary(OpenFilesImpl& f) {
    f.binaryIn.reset();
    f.lastPosition = 0;
    CommitIfOpen(f, f.binaryOut);
}

FileReader& TextIn(Machine& m) {
    OpenFilesImpl& f = Files(m);
    if (!f.textIn) throw ServiceError(kBadFileMode);
    return *f.textIn;
}

bool IsBlank(int c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

// Skips the blanks and line ends before an item.
void SkipToItem(FileReader& in) {
    while (IsBlank(in.Peek()) || IsLineEnd(in.Peek())) in.Get();
}

// The number of a text item: empty is 0, anything else must be a number as a whole.
double ParseReal(const std::string& item, const std::string& name) {
    if (item.empty()) return 0;
    const char* first = item.data();
    const char* last = item.data() + item.size();
    if (*first == '+') ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc{} || end != last) throw ServiceError(kTypeMismatch, name);
    return value;
}

}  // namespace

// ---- binary files

void OpenBinary(Machine& m, std::string_view name) {
    OpenFilesImpl& f = Files(m);
    CloseBinary(f);
    f.binaryIn.emplace(OpenExisting(m, name));
}

void OpenBinaryExact(Machine& m, std::string_view name) {
    OpenFilesImpl& f = Files(m);
    CloseBinary(f);
    const std::string bare = StripName(name);
    SettleIfWaiting(m, bare);
    f.binaryIn.emplace(m.folder / bare, bare);
}

std::vector<std::uint8_t> ReadBytes(Machine& m, std::size_t n) {
    OpenFilesImpl& f = Files(m);
    if (!f.binaryIn) throw ServiceError(kBadFileMode, f.binaryOut ? f.binaryOut->name() : std::string{});
    // Never more room than the file can fill: a size taken from a damaged header
    // costs no huge allocation.
    const std::int64_t left = std::max<std::int64_t>(0, f.binaryIn->Size() - f.lastPosition);
    std::vector<std::uint8_t> bytes(std::min<std::uint64_t>(n, static_cast<std::uint64_t>(left)));
    f.binaryIn->SeekTo(f.lastPosition);
    bytes.resize(f.binaryIn->Read(bytes));
    f.lastPosition += static_cast<std::int64_t>(bytes.size());
    return bytes;
}

void Seek(Machine& m, std::int64_t position) {
    OpenFilesImpl& f = Files(m);
    if (!f.binaryIn && !f.binaryOut) throw ServiceError(kBadFileMode);
    if (position < 1)
        throw ServiceError(kIllegalFunctionCall, f.binaryIn ? f.binaryIn->name() : f.binaryOut->name());
    f.lastPosition = position - 1;
}

std::int64_t LastPosition(Machine& m) {
    OpenFilesImpl& f = Files(m);
    if (!f.binaryIn && !f.binaryOut) throw ServiceError(kBadFileMode);
    return f.lastPosition;
}

std::int64_t BinarySize(Machine& m) {
    OpenFilesImpl& f = Files(m);
    if (f.binaryIn) return f.binaryIn->Size();
    if (f.binaryOut) return f.binaryOut->Size();
    throw ServiceError(kBadFileMode);
}

void OpenBinaryOut(Machine& m, std::string_view name) {
    OpenFilesImpl& f = Files(m);
    CloseBinary(f);
    f.binaryOut.emplace(StartWriting(m, name));
}

void WriteAt(Machine& m, std::int64_t position, std::span<const std::uint8_t> bytes) {
    OpenFilesImpl& f = Files(m);
    if (!f.binaryOut) throw ServiceError(kBadFileMode, f.binaryIn ? f.binaryIn->name() : std::string{});
    if (position < 1) throw ServiceError(kIllegalFunctionCall, f.binaryOut->name());
    try {
        f.binaryOut->WriteAt(position - 1, bytes);
    } catch (const ServiceError&) {
        f.binaryOut.reset();  // already abandoned: nothing of it stays behind
        throw;
    }
    f.lastPosition = position - 1 + static_cast<std::int64_t>(bytes.size());
}

// ---- text files

void OpenTextIn(Machine& m, std::string_view name) {
    OpenFilesImpl& f = Files(m);
    f.textIn.reset();
    f.textIn.emplace(OpenExisting(m, name));
}

bool AtEnd(Machine& m) {
    FileReader& in = TextIn(m);
    // Blanks and line ends after the last item hold no further item.
    const std::int64_t at = in.Offset();
    SkipToItem(in);
    const bool end = in.Peek() < 0;
    in.SeekTo(at);
    return end;
}

std::string ReadItem(Machine& m) {
    FileReader& in = TextIn(m);
    SkipToItem(in);
    if (in.Peek() < 0) throw ServiceError(kInputPastEnd, in.name());
    std::string item;
    if (in.Peek() == '"') {
        in.Get();
        for (int c = in.Get(); c >= 0 && c != '"'; c = in.Get()) item += static_cast<char>(c);
        while (IsBlank(in.Peek())) in.Get();
    } else {
        while (in.Peek() >= 0 && in.Peek() != ',' && !IsLineEnd(in.Peek()))
            item += static_cast<char>(in.Get());
        while (!item.empty() && IsBlank(static_cast<unsigned char>(item.back()))) item.pop_back();
    }
    // The separator after the item: a comma, or a line end (CR LF, CR or LF).
    const int separator = in.Peek();
    if (separator == ',') {
        in.Get();
    } else if (separator == '\r') {
        in.Get();
        if (in.Peek() == '\n') in.Get();
    } else if (separator == '\n') {
        in.Get();
    }
    return item;
}

double ReadItemReal(Machine& m) {
    const std::string name = TextIn(m).name();
    return ParseReal(ReadItem(m), name);
}

std::int16_t ReadItemInteger(Machine& m) {
    const std::string name = TextIn(m).name();
    const double value = std::nearbyint(ParseReal(ReadItem(m), name));  // halves to even
    if (!(value >= -32768 && value <= 32767)) throw ServiceError(kOverflow, name);
    return static_cast<std::int16_t>(value);
}

void OpenTextOut(Machine& m, std::string_view name) {
    OpenFilesImpl& f = Files(m);
    CommitIfOpen(f, f.textOut);
    f.textOut.emplace(StartWriting(m, name));
}

void WriteItems(Machine& m, std::span<const double> values) {
    OpenFilesImpl& f = Files(m);
    if (!f.textOut) throw ServiceError(kBadFileMode);
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) line += ',';
        std::string number = FormatNumber(values[i]);  // " 12 " or "-3 ": drop the frame
        if (!number.empty() && number.front() == ' ') number.erase(0, 1);
        if (!number.empty() && number.back() == ' ') number.pop_back();
        line += number;
    }
    line += "\r\n";
    try {
        f.textOut->Append(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
    } catch (const ServiceError&) {
        f.textOut.reset();
        throw;
    }
}

// ---- deletion and closing

void DeleteFile(Machine& m, std::string_view name) {
    const std::string bare = StripName(name);
    // Exactly the name given, never a name of another letter case: the name comes from
    // the listing, and a file of that name that has gone since is not to be replaced by
    // its case twin.
    const std::filesystem::path path = m.folder / bare;
    struct stat st {};
    if (bare.empty() || ::lstat(path.c_str(), &st) != 0) throw ServiceError(kFileNotFound, bare);
    if (S_ISDIR(st.st_mode)) throw ServiceError(kPathFileAccessError, bare);
    if (S_ISREG(st.st_mode) && IsWriteProtected(path, st)) throw ServiceError(kPermissionDenied, bare);
    if (::unlink(path.c_str()) != 0) {
        throw ServiceError(errno == ENOENT                                         ? kFileNotFound
                           : (errno == EACCES || errno == EPERM || errno == EROFS) ? kPermissionDenied
                                                                                   : kPathFileAccessError,
                           bare);
    }
}

void CloseAll(Machine& m) {
    OpenFilesImpl& f = Files(m);
    f.binaryIn.reset();
    f.textIn.reset();
    f.lastPosition = 0;
    if (f.binaryOut && f.textOut) {
        // Written together (a snapshot and its palette): replaced together or not at
        // all, the text file first and the binary file last.
        FileWriter text = std::move(*f.textOut), binary = std::move(*f.binaryOut);
        f.textOut.reset();
        f.binaryOut.reset();
        CommitTogether(text, binary);
        return;
    }
    CommitIfOpen(f, f.binaryOut);
    CommitIfOpen(f, f.textOut);
}

GroupedReplaces::GroupedReplaces(Machine& m) : m_(m) { Files(m).groupReplaces = true; }

GroupedReplaces::~GroupedReplaces() {
    OpenFilesImpl& f = Files(m_);
    f.groupReplaces = false;
    Settle(f);
    // Each file that failed is as it was; there is no one left to tell.
    f.settleFailures.clear();
}

std::vector<ServiceError> SettleReplaces(Machine& m) {
    OpenFilesImpl& f = Files(m);
    Settle(f);
    return std::exchange(f.settleFailures, {});
}

std::uint64_t WaitedReplaces(Machine& m) { return Files(m).waited; }

void SettleIfWaiting(Machine& m, std::string_view name) {
    OpenFilesImpl& f = Files(m);
    for (const FileWriter& writer : f.waiting) {
        // The name asked for: a case variant it stands for differs only in case.
        if (EqualIgnoringCase(writer.name(), name)) {
            Settle(f);
            return;
        }
    }
}

void AbandonAll(Machine& m) {
    OpenFilesImpl& f = Files(m);
    f.binaryIn.reset();
    f.textIn.reset();
    f.binaryOut.reset();  // a writer that ends unfinished removes its temporary file
    f.textOut.reset();
    f.lastPosition = 0;
}

}  // namespace zv
