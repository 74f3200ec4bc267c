// SPDX-License-Identifier: MIT
#include "cli/progress_bar.h"

#include "cli/session_text.h"

namespace zv {
namespace {

// Keeps a count of finished files and shows it as a one-line bar that is redrawn in place. Done,
// Failure and Finish may come from different threads: each takes lock_ and then calls Draw or
// Erase, which do not lock, since the mutex cannot be taken twice by one thread. shown_ tells
// whether a bar is on the line now.
constexpr int kBarWidth = 30;
// Often enough to follow, seldom enough that a fast run spends nothing on it.
constexpr std::chrono::milliseconds kRedraw{50};

}  // namespace

ProgressBar::ProgressBar(std::size_t total, std::FILE* out, bool terminal)
    : out_(out), terminal_(terminal), total_(total) {}

std::string ProgressBar::Text(std::size_t done, std::size_t total) {
    // 7 of 20 files fill 7 * 30 / 20 = 10 cells; a total of 0 gives a full bar instead of a
    // division by zero.
    const std::size_t filled = total == 0 ? kBarWidth : done * kBarWidth / total;
    std::string bar = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] ";
    return bar + std::to_string(done) + " done, " + std::to_string(total - done) + " left";
}

void ProgressBar::Done() {
    std::lock_guard<std::mutex> hold(lock_);
    ++done_;
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    // A skipped redraw loses nothing, as the count is already raised and the next draw shows it.
    if (shown_ && now - lastDraw_ < kRedraw) return;
    lastDraw_ = now;
    Draw();
}

void ProgressBar::Failure(const std::string& name, const std::string& reason) {
    std::lock_guard<std::mutex> hold(lock_);
    Erase();
    std::fprintf(out_, "zorvane: %s: %s\n", PrintableName(name).c_str(), PrintableName(reason).c_str());
    if (terminal_) Draw();
    std::fflush(out_);
}

void ProgressBar::Finish() {
    std::lock_guard<std::mutex> hold(lock_);
    Erase();
    std::fflush(out_);
}

void ProgressBar::Draw() {
    std::fprintf(out_, "\r%s\033[K", Text(done_, total_).c_str());
    std::fflush(out_);
    shown_ = true;
}

void ProgressBar::Erase() {
    if (!shown_) return;
    std::fputs("\r\033[K", out_);
    shown_ = false;
}

}  // namespace zv
