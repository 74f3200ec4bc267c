// SPDX-License-Identifier: MIT
#include "cli/commands.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "cli/command_line.h"
#include "cli/convert_one.h"
#include "cli/file_description.h"
#include "cli/file_groups.h"
#include "cli/file_session.h"
#include "cli/palette_out.h"
#include "cli/progress_bar.h"
#include "cli/session_text.h"
#include "ops/parallel_files.h"
#include "ops/stop_signals.h"
#include "ops/waiting_outputs.h"
#include "platform/files.h"
#include "platform/service_error.h"
#include "platform/unfinished_files.h"
#include "records/session.h"

namespace zv {

// Runs the script commands: RunScriptCommand parses the arguments, and a Run function works
// through the files on worker threads, each with a Session. Info and palette collect their results
// and print them afterwards; convert writes its files as it goes and reports through a progress
// bar. Leftovers in the folders concerned are swept before info and convert start their workers.
// Failures of single files are gathered into the exit status and do not end the run.
const char* const kScriptCommandsHelp =
    "Commands for scripts (no screen, files in parallel, failures as \"zorvane: NAME: reason\"):\n"
    "  zorvane info [--json] FILE...\n"
    "      one line per file: type, width x height, bits, colours, size, and why a\n"
    "      file is refused; --json: one JSON object per line\n"
    "  zorvane convert --to bmp|tga|bsv|png|gif|pcx [--gray] [--scale 1|2|4|8|16]\n"
    "                  [--enlarge N] [--aspect] [--out DIR] [-j N] FILE...\n"
    "      writes each file as F6 does (F7's gray copy with --gray, F8's reduced one\n"
    "      with --scale); a snapshot converts whole; beside the source, or in DIR\n"
    "      --to png --enlarge N (2-8): each pixel N times across and down; --aspect:\n"
    "      rows repeated 6 for 5, as on the 4:3 screen (320 x 200 at 5: 1600 x 1200)\n"
    "      -j N: N worker threads (default: one per processor, at most 8)\n"
    "  zorvane palette [--format gpl|jasc|act|raw] [--out FILE] FILE\n"
    "      the file's palette as a GIMP palette (the default), a JASC-PAL, an Adobe\n"
    "      colour table or the 768-byte 6-bit VGA dump, on standard output or in FILE\n"
    "  Exit status: 0 every file done, 1 any file failed, 2 wrong arguments.\n";

namespace {

int UsageError(std::string_view command, const std::string& problem) {
    // A string_view need not end in a null, so its length is passed with %.*s.
    std::fprintf(stderr, "zorvane %.*s: %s\nTry 'zorvane --help'.\n", static_cast<int>(command.size()),
                 command.data(), problem.c_str());
    return 2;
}

// A failure the procedures do not foresee ends that file alone.
template <typename Task>
void Guarded(Session& s, std::string& failure, Task task) {
    // Without the catch, one file's exception would leave the worker's task and take the remaining
    // files with it.
    try {
        task();
    } catch (const std::exception& e) {
        // The session is used again for further files, so what the failed task had under way is
        // given up first.
        AbandonAll(s.machine);
        failure = std::string("internal failure: ") + e.what();
    }
}

// Before a run reads or writes a folder, what an earlier run killed outright left
// there is put right: a pair half replaced is finished, temporary files nobody holds
// are removed (platform/unfinished_files.h). Each folder once.
void SweepFolders(const std::set<std::filesystem::path>& folders) {
    for (const std::filesystem::path& folder : folders) SweepLeftovers(folder);
}

// Workers fill found by index in whatever order they finish; printing starts after them, so the
// lines follow the order of the arguments.
int RunInfo(const InfoArguments& a) {
    const std::vector<NamedFile> files = NameFiles(a.files);
    {
        std::set<std::filesystem::path> folders;
        for (const NamedFile& f : files) folders.insert(f.folder);
        SweepFolders(folders);
    }
    const std::size_t count = files.size();
    std::vector<FileDescription> found(count);
    const std::atomic<bool> never{false};
    ForEachFile(count, WorkerCount(count), never, [&](Session& s, std::size_t i) {
        // The name is set before the work: if DescribeFile throws, the assignment never happens
        // and the failure line still has a name to show.
        found[i].name = files[i].argument;
        Guarded(s, found[i].failure, [&] { found[i] = DescribeFile(s, files[i]); });
    });
    std::string out;
    bool failed = false;
    for (const FileDescription& d : found) {
        if (!d.failure.empty()) {
            // The text held so far is written and flushed before the line on stderr, which keeps
            // the two in argument order when both go to one terminal.
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
            std::fflush(stdout);
            std::fprintf(stderr, "zorvane: %s: %s\n", PrintableName(d.name).c_str(),
                         PrintableName(d.failure).c_str());
            failed = true;
            continue;
        }
        out += (a.json ? DescriptionJson(d) : DescriptionText(d)) + "\n";
        // Output is gathered into pieces of a little over 65536 bytes, so a long list is neither
        // written line by line nor held whole.
        if (out.size() > 1 << 16) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return failed ? 1 : 0;
}

// Takes its arguments by value because outFolder is rewritten below.
int RunConvert(ConvertArguments a) {
    // The folder as typed is kept for OutputsWrittenTwice, since a.outFolder becomes absolute.
    const std::optional<std::string> outArgument = a.outFolder;
    if (a.outFolder) {
        std::error_code ec;
        if (!std::filesystem::is_directory(*a.outFolder, ec))
            return UsageError("convert", *a.outFolder + ": not a folder");
        const std::filesystem::path full = std::filesystem::absolute(*a.outFolder, ec);
        // If no absolute path can be made, the folder stays as it was named.
        if (!ec) a.outFolder = full.string();
    }
    const std::size_t count = a.files.size();
    ProgressBar progress(count, stderr, isatty(STDERR_FILENO) == 1);
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    // Read once, so that the sweep, the workers and the messages resolve relative names against
    // the same folder.
    const std::filesystem::path current = CurrentFolder();
    {
        std::set<std::filesystem::path> folders;
        if (a.outFolder) folders.insert(*a.outFolder);
        for (const std::string& name : a.files) folders.insert(NameFile(name, current).folder);
        SweepFolders(folders);
    }
    // A group is the unit handed to a worker, which converts its members one after another. Files
    // that share names therefore never run side by side.
    const FileGroups groups = GroupFilesSharingNames(a);
    // Maps a file's index to the reason it is refused; the worker finds it there before converting
    // anything.
    const std::unordered_map<std::uint32_t, std::string> writtenTwice = OutputsWrittenTwice(a, outArgument);
    const auto fail = [&](const std::string& name, const std::string& reason) {
        failed.store(true);
        progress.Failure(name, reason);
    };
    // A file whose output waited is done when the output is in place, and fails when
    // it cannot be put there.
    const auto settle = [&](Session& s, WaitingOutputs& waiting) {
        // Files come back with the index stored when they began to wait, which leads to the name
        // as typed. Failures without such an index are reported under their own file name.
        const SettledOutputs settled = SettleOutputs(s.machine, waiting);
        for (const SettledFile& f : settled.files) {
            if (f.failure)
                fail(a.files[f.index], FailureText(*f.failure, NameFile(a.files[f.index], current).name));
            progress.Done();
        }
        for (const ServiceError& e : settled.others) fail(e.fileName(), e.message());
    };
    // A signal just sets the flag that ForEachWorker was given; the end of the run is still
    // reached through the code below.
    StopSignals signals([&] { stop.store(true); });
    // No more workers than groups: -j 8 with 3 groups gives 3, and with 20 groups 8. The lower
    // bound of 1 holds even for no groups.
    const unsigned workers = a.jobs != 0
                                 ? static_cast<unsigned>(std::clamp<std::size_t>(groups.size(), 1, a.jobs))
                                 : WorkerCount(groups.size(), kConvertWorkers);
    ForEachWorker(groups.size(), workers, stop, [&](Session& s, const NextIndex& next) {
        // Outputs that replace existing files are synced and renamed in groups, not
        // each on its own (platform/files.h); what waits is settled before the worker
        // holds more than a group, and at its end.
        GroupedReplaces grouped(s.machine);
        WaitingOutputs waiting;
        while (const std::optional<std::size_t> g = next()) {
            for (std::uint32_t i : groups[*g]) {
                const NamedFile file = NameFile(a.files[i], current);
                const std::string output = OutputName(s, file, a);
                // An earlier output of the same name is put in place first, so this conversion
                // meets the finished file and not one still waiting.
                if (HoldsOutput(waiting, output)) settle(s, waiting);
                // An output that did not wait for its group (a new file) is in place at once.
                const std::uint64_t waitedBefore = WaitedReplaces(s.machine);
                const auto twice = writtenTwice.find(i);
                std::string failure = twice != writtenTwice.end() ? twice->second : std::string();
                // Skipped for a file already refused, so its output is not touched.
                if (failure.empty()) Guarded(s, failure, [&] { failure = ConvertOne(s, file, a); });
                if (!failure.empty()) {
                    // A failed file has nothing to wait for and is counted as done at once.
                    fail(a.files[i], failure);
                    progress.Done();
                } else if (WaitedReplaces(s.machine) == waitedBefore) {
                    progress.Done();
                } else {
                    // Progress for this file is left to settle, which counts it once its output
                    // has been put in place or has failed.
                    waiting.files.push_back({i, output});
                    if (waiting.files.size() >= static_cast<std::size_t>(kReplaceGroup)) settle(s, waiting);
                }
            }
        }
        // The last group is usually not full, and its outputs must be settled while this worker's
        // session still exists.
        settle(s, waiting);
    });
    progress.Finish();
    signals.EndRun();
    return failed.load() ? 1 : 0;
}

int RunPalette(const PaletteArguments& a) {
    const std::vector<NamedFile> files = NameFiles({a.file});
    std::vector<std::uint8_t> out;
    std::string failure;
    const std::atomic<bool> never{false};
    // One file and one worker: ForEachFile is used here for the Session it supplies.
    ForEachFile(1, 1, never, [&](Session& s, std::size_t) {
        Guarded(s, failure, [&] { failure = MakePaletteFile(s, files[0], a, out); });
    });
    if (!failure.empty()) {
        std::fprintf(stderr, "zorvane: %s: %s\n", PrintableName(a.file).c_str(), failure.c_str());
        return 1;
    }
    // With --out nothing goes to standard output.
    if (!a.out) std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace

// RunScriptCommand takes a name other than info and palette for convert, so this check has to come
// first and a new command needs a place in both.
bool IsScriptCommand(std::string_view name) {
    return name == "info" || name == "convert" || name == "palette";
}

int RunScriptCommand(std::string_view name, const std::vector<std::string>& args) {
    if (name == "info") {
        const auto p = ParseInfoArguments(args);
        // Help is looked at before the error, so "--help" followed by an unknown option prints the
        // help and returns 0.
        if (p.help) return std::fputs(kScriptCommandsHelp, stdout), 0;
        if (!p.error.empty()) return UsageError(name, p.error);
        return RunInfo(p.arguments);
    }
    if (name == "palette") {
        const auto p = ParsePaletteArguments(args);
        if (p.help) return std::fputs(kScriptCommandsHelp, stdout), 0;
        if (!p.error.empty()) return UsageError(name, p.error);
        return RunPalette(p.arguments);
    }
    const auto p = ParseConvertArguments(args);
    if (p.help) return std::fputs(kScriptCommandsHelp, stdout), 0;
    if (!p.error.empty()) return UsageError(name, p.error);
    return RunConvert(p.arguments);
}

}  // namespace zv
