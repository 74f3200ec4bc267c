// SPDX-License-Identifier: MIT
#include "ops/batch_workers.h"

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "image/formats.h"
#include "image/output_name.h"
#include "ops/batch_results.h"
#include "ops/convert.h"
#include "ops/fresh_records.h"
#include "ops/parallel_files.h"
#include "ops/quiet_display.h"
#include "ops/waiting_outputs.h"
#include "platform/files.h"
#include "platform/frames.h"
#include "platform/quiet_thread.h"
#include "platform/unfinished_files.h"
#include "records/session.h"

namespace zv {
namespace {

using Clock = std::chrono::steady_clock;

// A worker's display: it shows nothing and answers every poll at once, as the
// commands' display does, and at each of the worker's frames tells the UI thread what
// the worker's status line says about the file it is on.
class ReportingDisplay : public QuietDisplay {
   public:
    ReportingDisplay(const BrowserState& b, BatchResults& results) : browser_(b), results_(results) {}
    bool Present(const Machine&) override {
        results_.Report(file, browser_.statusMessage, browser_.progressPercent);
        return true;
    }
    std::size_t file = 0;

   private:
    const BrowserState& browser_;
    BatchResults& results_;
};

// The files of one worker whose outputs wait for their group to be put in place, each
// with its outcome until then.
struct WaitingTagged {
    WaitingOutputs outputs;
    std::vector<FileOutcome> outcomes;
    Clock::time_point since;  // when the first of them began to wait
};

std::string OutputNameOf(Session& scratch, const std::string& name, const std::string& saveType) {
    scratch.browser.currentName = name;
    MakeOutputName(scratch, "", std::string(".") + FormatOf(saveType).extension);
    return scratch.browser.currentName;
}

bool DiskFull(const FileOutcome& o) {
    for (const ServiceError& e : o.failures)
        if (e.message() == kDiskFull) return true;
    return false;
}

void Finish(BatchResults& results, std::size_t file, FileOutcome outcome) {
    // A full disk ends the batch at once: every file after it would fail the same way.
    if (DiskFull(outcome)) results.StopForFullDisk();
    results.Finish(file, std::move(outcome));
}

// One file converted as F6 converts it on the browser's session.
FileOutcome ConvertTaggedFile(Session& s, const BatchJob& job, const std::string& name) {
    MakeRecordsFresh(s);
    BrowserState& b = s.browser;
    b.fileType = job.fileType;
    b.saveType = job.saveType;
    b.currentName = name;
    FileOutcome o;
    try {
        o.kind = ConvertFile(s) ? FileOutcome::Kind::Converted : FileOutcome::Kind::Refused;
        o.refusalText = b.refusalText;
    } catch (const ServiceError& e) {
        AbandonAll(s.machine);
        o.kind = FileOutcome::Kind::Failed;
        o.failures.push_back(e);
    } catch (const std::exception& e) {
        // What the procedures do not foresee ends that file alone, as it would end
        // the command on the browser's own thread.
        AbandonAll(s.machine);
        o.kind = FileOutcome::Kind::Failed;
        o.failures.emplace_back(std::string("internal failure: ") + e.what(), name);
    }
    o.status = b.statusMessage;
    o.percent = b.progressPercent;
    return o;
}

// Puts the waiting outputs in place and finishes their files: converted, or failed by
// the settle failure naming the output. A failure naming no waiting file goes with the
// last of them, to be shown all the same.
void Settle(Machine& m, WaitingTagged& w, BatchResults& results) {
    SettledOutputs settled = SettleOutputs(m, w.outputs);
    for (std::size_t k = 0; k < settled.files.size(); ++k) {
        FileOutcome& o = w.outcomes[k];
        if (settled.files[k].failure) {
            o.kind = FileOutcome::Kind::Failed;
            o.failures.push_back(*settled.files[k].failure);
        }
        if (k + 1 == settled.files.size())
            for (ServiceError& e : settled.others) o.failures.push_back(std::move(e));
        Finish(results, settled.files[k].index, std::move(o));
    }
    w.outcomes.clear();
}

struct Worker {
    Session& s;
    const BatchJob& job;
    BatchResults& results;
    ReportingDisplay& display;
    WaitingTagged waiting;

    void ConvertInTurn(std::size_t i) {
        if (results.stopped().load()) {
            results.Finish(i, FileOutcome{});
            return;
        }
        const std::string& name = job.names[i];
        const std::string output = OutputNameOf(s, name, job.saveType);
        // The waiting outputs are put in place before one of their names is written
        // again, and at least once a frame, so the UI thread is never long without
        // the files of its turn.
        const bool waitedAFrame = !waiting.outcomes.empty() && Clock::now() - waiting.since >= kWorkFrame;
        if (waitedAFrame || HoldsOutput(waiting.outputs, output)) Settle(s.machine, waiting, results);
        display.file = i;
        const std::uint64_t waitedBefore = WaitedReplaces(s.machine);
        FileOutcome o = ConvertTaggedFile(s, job, name);
        // A refused or failed file, and an output that did not wait (a new file), is
        // finished at once.
        if (o.kind != FileOutcome::Kind::Converted || WaitedReplaces(s.machine) == waitedBefore) {
            Finish(results, i, std::move(o));
            return;
        }
        if (waiting.outcomes.empty()) waiting.since = Clock::now();
        waiting.outputs.files.push_back({i, output});
        waiting.outcomes.push_back(std::move(o));
        if (waiting.outcomes.size() >= static_cast<std::size_t>(kReplaceGroup))
            Settle(s.machine, waiting, results);
    }
};

void RunWorker(Session& s, const NextIndex& next, const BatchJob& job, const FileGroups& groups,
               BatchResults& results) {
    ReportingDisplay display(s.browser, results);
    s.machine.display = &display;
    s.machine.folder = job.folder;
    GroupedReplaces grouped(s.machine);
    Worker w{s, job, results, display, {}};
    // A worker held while a message waits for its key begins no group meanwhile.
    while (results.MayBegin()) {
        const std::optional<std::size_t> g = next();
        if (!g) break;
        for (std::uint32_t i : groups[*g]) w.ConvertInTurn(i);
    }
    Settle(s.machine, w.waiting, results);
}

FileGroups GroupsOf(const BatchJob& job) {
    auto scratch = std::make_unique<Session>();
    return GroupFilesSharingNames(
        static_cast<std::uint32_t>(job.names.size()), [&](std::uint32_t i, bool output) {
            const std::string& name = job.names[i];
            return CaseFoldedKey(job.folder, output ? OutputNameOf(*scratch, name, job.saveType) : name);
        });
}

}  // namespace

BatchWorkers::BatchWorkers(BatchJob job, BatchResults& results)
    : job_(std::move(job)), groups_(GroupsOf(job_)), results_(results) {
    // The workers, started from a quiet thread, take no signal: the main thread owns
    // the terminal and its handlers (platform/quiet_thread.h).
    thread_ = StartQuietThread([this] {
        const unsigned workers = WorkerCount(groups_.size(), kConvertWorkers);
        ForEachWorker(groups_.size(), workers, results_.stopped(), [this](Session& s, const NextIndex& next) {
            RunWorker(s, next, job_, groups_, results_);
        });
        results_.EndAll();
    });
}

BatchWorkers::~BatchWorkers() { Join(); }

void BatchWorkers::Join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace zv
