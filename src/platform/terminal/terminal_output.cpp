// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace zv {

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        // A signal came before any byte was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        // The terminal may take only part; the next round writes the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}
namespace {
constexpr std::size_t kPiece = 256;  // through a blocking description: small enough to fit at once
}

RawOutput::RawOutput(int fd) : fd_(fd) {
    // Opening by name gives a new file description, so O_NONBLOCK stays off the one behind fd,
    // which other descriptors may share.
    if (const char* name = ttyname(fd)) ownFd_ = open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

RawOutput::~RawOutput() {
    if (ownFd_ >= 0) close(ownFd_);
}

// Returns the bytes taken and leaves it to Push and Finish to advance sent_.
std::size_t RawOutput::WriteSome(bool wait) {
    const char* data = pending_.data() + sent_;
    const std::size_t left = pending_.size() - sent_;
    const int fd = ownFd_ >= 0 ? ownFd_ : fd_;
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, wait ? 100 : 0) <= 0 || !(p.revents & POLLOUT)) return 0;
    // POLLOUT promises room for some bytes, not for all: 600 bytes through fd_ go as 256, 256 and
    // 88.
    const ssize_t n = write(fd, data, ownFd_ >= 0 ? left : std::min(left, kPiece));
    if (n < 0) {
        if (errno == EAGAIN || errno == EINTR) return 0;
        // Counting the rest as sent makes Idle() true, which ends the loops of the callers.
        sent_ = pending_.size();  // the terminal is gone; nothing more can be shown
        return 0;
    }
    return static_cast<std::size_t>(n);
}

void RawOutput::Push() {
    while (!Idle()) {
        const std::size_t n = WriteSome(false);
        if (n == 0) break;
        sent_ += n;
    }
    if (Idle()) {
        pending_.clear();
        sent_ = 0;
    }
}

void RawOutput::Finish() {
    while (!Idle()) sent_ += WriteSome(true);
    pending_.clear();
    sent_ = 0;
}

}  // namespace zv
