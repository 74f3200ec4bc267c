// SPDX-License-Identifier: MIT
#pragma once
// The replace of a pair of files (a snapshot and its palette) as one, across the
// death of the process that makes it.
//
// Two renames cannot be made one, so a pair is replaced under a journal: a small
// hidden file of the folder, named after the pair's last file, that is at once the
// pair's lock and the record of the replace under way. A writer takes its lock
// (waiting for another process that holds it), writes the four names into it and
// syncs it, and only then renames; when both files are in place it removes it. A
// journal that nobody holds and that has a record was left by a writer that died
// between its renames: whoever next takes it (the next writer of the pair, or the
// sweep at the start of a run) finishes the replace from the completed temporary
// files, so the pair is both old or both new, never one of each.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace zv {

// The names of a pair replace, all in one folder: each target and the completed
// temporary file that replaces it, `first` renamed before `last`.
struct PairNames {
    std::filesystem::path firstTarget, firstTemporary, lastTarget, lastTemporary;
};

class PairJournal {
   public:
    // Takes the lock of the pair whose last target is `lastTarget`, waiting while
    // another process holds it, and finishes a replace left unfinished in it. "Path/File
    // access error" and the like (with `name`) when the journal cannot be made.
    PairJournal(const std::filesystem::path& lastTarget, const std::string& name);
    // Removes the journal and the kept file, and gives the lock back.
    ~PairJournal();
    PairJournal(const PairJournal&) = delete;
    PairJournal& operator=(const PairJournal&) = delete;

    // Writes the record: from here on, the replace is finished by whoever takes the
    // lock next if this process dies. `sync` makes it durable against a power loss
    // too, as a pair that replaces files is (their new content is synced as well); a
    // new pair's files are not synced, and neither is its record.
    void Record(const PairNames& names, bool sync);
    // Where the first target's old file is kept while the pair is replaced, so that a
    // failed second rename can put it back.
    const std::filesystem::path& keptPath() const { return kept_; }

   private:
    UniqueFd fd_;
    std::filesystem::path path_;
    std::filesystem::path kept_;
    std::string name_;
};

// The journal's name for a pair whose last file has this name, and the name of its
// kept file: ".zv", 16 hex digits, ".pair" (and ".pair.old").
std::string PairJournalName(std::string_view lastName);
bool IsPairJournalName(std::string_view name);
bool IsPairKeptName(std::string_view name);

// For the sweep: when nobody holds the journal at `path`, finishes the replace it
// records and removes it and its kept file. False (and nothing done) when a live
// writer holds it.
bool FinishAbandonedPair(const std::filesystem::path& path);

}  // namespace zv
