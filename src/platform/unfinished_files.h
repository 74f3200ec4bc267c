// SPDX-License-Identifier: MIT
#pragma once
// The temporary files that writes build beside their targets, as far as they concern
// the program's end.
//
// A file being written lives under a hidden temporary name until it is complete and
// renamed over its target. A signal that ends the program (INT, TERM, HUP, QUIT, the
// terminal closing) must not leave such a file behind, so every temporary file is
// registered here while it exists, and the display's signal handler calls
// RemoveUnfinishedFiles, which only unlinks prepared paths and is safe in a handler.
// The handled signals are held back while an entry changes (and while a pair of
// files is put in place), so a handler never sees half an entry.
//
// A run killed outright still leaves its temporary files, and perhaps a pair replace
// half made (pair_journal.h). Every writer locks its temporary file while it lives,
// so SweepLeftovers, at the start of a run, finishes the pairs nobody holds and
// removes the temporary files nobody holds, whatever their age.
#include <signal.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The most completed replaces that wait together for their sync and rename (see
// GroupedReplaces in files.h). The registry has room for all of them beside the files
// being written.
inline constexpr int kReplaceGroup = 64;

// The signals that end the program: each display's handler, the commands' signal
// thread and EndingSignalsHeld take these.
inline constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Holds back the signals that end the program for as long as it lives; they are
// delivered when it ends.
class EndingSignalsHeld {
   public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

   private:
    sigset_t previous_{};
};

// Registers a temporary file by its path (made absolute); returns its entry, or -1
// when the registry is full (the file is then not removed by a signal). Call with the
// ending signals held.
int RegisterUnfinishedFile(const std::filesystem::path& path);
// Forgets an entry (-1 is ignored). Call with the ending signals held.
void ForgetUnfinishedFile(int entry);
// Unlinks every registered file. Async-signal-safe: for the signal handlers.
void RemoveUnfinishedFiles() noexcept;

// True for a name this program gives its temporary files: ".zv", 16 hex digits, ".tmp".
bool IsTemporaryName(std::string_view name);
// True for any name the sweep looks at: temporary files, pair journals and the old
// files kept beside them.
bool IsLeftoverName(std::string_view name);
// The names in `folder` that IsLeftoverName takes.
std::vector<std::string> FindLeftovers(const std::filesystem::path& folder);
// Finishes every pair replace of ours in `folder` that nobody holds, then removes every
// temporary file of ours that nobody holds; another user's files, and what a live
// process holds, stay. `names` as FindLeftovers gives them. Returns how many went.
int SweepLeftovers(const std::filesystem::path& folder, const std::vector<std::string>& names);
int SweepLeftovers(const std::filesystem::path& folder);

}  // namespace zv
