// SPDX-License-Identifier: MIT
#pragma once
// The one kind of failure in Zorvane: a file or display service that could not do
// what it was asked. It carries the message the user sees ("File not found",
// "Disk full", ...) and the file name it concerned, if any. Only the machine layer
// throws it; the command loop catches it once per command.
#include <stdexcept>
#include <string>

namespace zv {

class ServiceError : public std::runtime_error {
   public:
    ServiceError(std::string message, std::string fileName = {})
        : std::runtime_error(message), message_(std::move(message)), fileName_(std::move(fileName)) {}
    const std::string& message() const { return message_; }
    const std::string& fileName() const { return fileName_; }
    // As the user reads it: the message, then ": " and the file name when there is one.
    std::string Text() const { return fileName_.empty() ? message_ : message_ + ": " + fileName_; }

   private:
    std::string message_;
    std::string fileName_;
};

// The messages of the home platform, used exactly as they stand.
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kInputPastEnd = "Input past end of file";
inline constexpr const char* kBadFileMode = "Bad file mode";
inline constexpr const char* kDiskFull = "Disk full";
inline constexpr const char* kIllegalFunctionCall = "Illegal function call";
inline constexpr const char* kPermissionDenied = "Permission denied";
inline constexpr const char* kPathFileAccessError = "Path/File access error";
inline constexpr const char* kPathNotFound = "Path not found";
inline constexpr const char* kDeviceIoError = "Device I/O error";
inline constexpr const char* kTypeMismatch = "Type mismatch";
inline constexpr const char* kOverflow = "Overflow";
// Where the home platform had no word of its own for what the system said.
inline constexpr const char* kReadOnlyFileSystem = "Read-only file system";
inline constexpr const char* kNameTooLong = "Name too long";

}  // namespace zv
