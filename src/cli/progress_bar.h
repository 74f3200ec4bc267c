// SPDX-License-Identifier: MIT
#pragma once
// The progress of a command over many files, on standard error: a bar with the files
// done and the files left, drawn over itself on one line, when standard error is a
// terminal, and nothing at all when it is not. Failure lines go to standard error in
// both cases, above the bar. Safe to call from every worker at once.
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>

namespace zv {

class ProgressBar {
   public:
    ProgressBar(std::size_t total, std::FILE* out, bool terminal);
    // One file finished.
    void Done();
    // One line for a file that failed: "zorvane: NAME: reason".
    void Failure(const std::string& name, const std::string& reason);
    // Removes the bar; call once, after the last file.
    void Finish();

    // The bar's text for `done` of `total` files.
    static std::string Text(std::size_t done, std::size_t total);

   private:
    void Draw();  // with the lock held
    void Erase();

    std::mutex lock_;
    std::FILE* out_;
    bool terminal_;
    std::size_t total_;
    std::size_t done_ = 0;
    bool shown_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace zv
