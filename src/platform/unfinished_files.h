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
// A run that crashed could still leave temporary files; RemoveStaleTemporaryFiles,
// called at start-up, removes those of our own naming that are older than the run.
#include <signal.h>

#include <ctime>
#include <filesystem>
#include <string_view>

namespace zv {

// The most completed replaces that wait together for their sync and rename (see
// GroupedReplaces in files.h). The registry has room for all of them beside the files
// being written.
inline constexpr int kReplaceGroup = 64;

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
// Removes from `folder` the regular files with a temporary name of ours, owned by
// this user and last changed before `runStart`; returns how many went. Anything else,
// a newer file (another run's write in progress) included, is left alone.
int RemoveStaleTemporaryFiles(const std::filesystem::path& folder, std::time_t runStart);

}  // namespace zv
