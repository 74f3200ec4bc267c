// SPDX-License-Identifier: MIT
// FileReader (platform/file_io.h): buffered reads of one file, a large read straight
// into its destination.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/error_words.h"
#include "platform/file_io.h"
#include "platform/service_error.h"

namespace zv {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr std::size_t kDirectReadBytes = 16 * 1024;

// O_NONBLOCK keeps a pipe that happens to carry the name from stalling the open;
// anything but a regular file is then refused.
int OpenForReading(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

}  // namespace

FileReader::FileReader(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw ServiceError(kFileNotFound, name_);
    size_ = st.st_size;
}

FileReader::FileReader(const std::filesystem::path& path, std::string name) : name_(std::move(name)) {
    const int fd = OpenForReading(path);
    if (fd < 0) throw ServiceError(OpenFailure(errno), name_);
    *this = FileReader(fd, std::move(name_));
}

std::optional<FileReader> FileReader::OpenIfPresent(const std::filesystem::path& path, std::string name) {
    const int fd = OpenForReading(path);
    if (fd < 0 && errno == ENOENT) return std::nullopt;
    if (fd < 0) throw ServiceError(OpenFailure(errno), std::move(name));
    return FileReader(fd, std::move(name));
}

bool FileReader::Fill() {
    // The buffer is made at the first small read: a reader that takes its file in
    // one large read never needs it.
    if (buffer_.empty()) buffer_.resize(kBufferBytes);
    bufferStart_ = offset_;
    bufferLength_ = 0;
    for (;;) {
        const ssize_t got = ::pread(fd_.get(), buffer_.data(), buffer_.size(), offset_);
        if (got >= 0) {
            bufferLength_ = static_cast<std::size_t>(got);
            return got > 0;
        }
        if (errno != EINTR) throw ServiceError(kDeviceIoError, name_);
    }
}

std::size_t FileReader::Read(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const bool inBuffer =
            offset_ >= bufferStart_ && offset_ < bufferStart_ + static_cast<std::int64_t>(bufferLength_);
        if (!inBuffer && out.size() - done >= kDirectReadBytes) {
            // A large read (a whole picture) goes straight to its destination.
            const ssize_t got = ::pread(fd_.get(), out.data() + done, out.size() - done, offset_);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) throw ServiceError(kDeviceIoError, name_);
            if (got == 0) break;
            done += static_cast<std::size_t>(got);
            offset_ += got;
            continue;
        }
        if (!inBuffer && !Fill()) break;
        const auto at = static_cast<std::size_t>(offset_ - bufferStart_);
        const std::size_t n = std::min(out.size() - done, bufferLength_ - at);
        std::memcpy(out.data() + done, buffer_.data() + at, n);
        done += n;
        offset_ += static_cast<std::int64_t>(n);
    }
    return done;
}

int FileReader::Peek() {
    const bool inBuffer =
        offset_ >= bufferStart_ && offset_ < bufferStart_ + static_cast<std::int64_t>(bufferLength_);
    if (!inBuffer && !Fill()) return -1;
    return buffer_[static_cast<std::size_t>(offset_ - bufferStart_)];
}

int FileReader::Get() {
    const int c = Peek();
    if (c >= 0) ++offset_;
    return c;
}

}  // namespace zv
