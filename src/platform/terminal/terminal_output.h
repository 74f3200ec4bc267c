// SPDX-License-Identifier: MIT
#pragma once
// Bytes for the terminal that go past the terminal library (sixel and kitty images),
// written without ever waiting: what the terminal does not take now stays queued,
// and the display hands out no new picture until the queue is empty. A slow
// terminal so shows fewer pictures, never a slower drawing.
#include <string>
#include <string_view>

namespace zv {

// Writes all of `bytes` to `fd`, waiting as the descriptor waits, and gives up quietly
// when the terminal is gone (a hang-up). Only write(2): a signal handler may call it.
void WriteAll(int fd, std::string_view bytes);

class RawOutput {
   public:
    // Writes to the terminal behind `fd` through a description of its own that does
    // not block; where the terminal cannot be opened again, through `fd` in small
    // pieces, and only while it is ready for them.
    explicit RawOutput(int fd);
    ~RawOutput();
    RawOutput(const RawOutput&) = delete;
    RawOutput& operator=(const RawOutput&) = delete;

    void Queue(std::string_view bytes) { pending_.append(bytes); }
    bool Idle() const { return sent_ == pending_.size(); }
    // Writes what the terminal takes now.
    void Push();
    // Writes everything, waiting for the terminal as long as it takes (it is reading:
    // the terminal library's own writes wait the same way).
    void Finish();

   private:
    std::size_t WriteSome(bool wait);
    int fd_ = -1;     // the terminal, blocking (the display's)
    int ownFd_ = -1;  // the same terminal, non-blocking
    std::string pending_;
    std::size_t sent_ = 0;
};

}  // namespace zv
