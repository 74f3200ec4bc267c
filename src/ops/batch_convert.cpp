// SPDX-License-Identifier: MIT
// F6 over the tagged files. A conversion through the graphics screen (a snapshot
// source, through the crop editor, or a snapshot target, grabbed from the full view)
// is done file after file on this thread, which owns the screen. Every other is done
// on worker threads (ops/batch_workers.h) while this thread walks the files in page
// order and shows each as its turn comes, as if it converted them itself.
#include "ops/batch_convert.h"

#include <string>
#include <vector>

#include "image/formats.h"
#include "image/image_file.h"
#include "ops/batch_results.h"
#include "ops/batch_workers.h"
#include "ops/convert.h"
#include "ops/stop_signals.h"
#include "ops/written_files.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/frames.h"
#include "platform/keys.h"
#include "platform/service_error.h"
#include "records/session.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"
#include "ui/tags.h"

namespace zv {
namespace {

// How a batch ended: the files converted, and what stopped it (Esc, kDiskFull; ""
// when it ran to its end).
struct BatchEnd {
    int converted = 0;
    std::string stoppedBy;
};

// What the walk has shown: the cursor's page and slot, and whether something covers
// the browser (the dialog until the first file is done, the graphics screen, a
// message that waited for a key), to be drawn whole again.
struct Shown {
    int page = 1;
    int slot = 1;
    bool covered = true;
};

void RedrawBrowser(Session& s) {
    DrawMainScreen(s);
    DrawFilePage(s);
    MoveHighlight(s);
}

// Puts the cursor on the file whose turn it is, so that a refusal's message and key
// wait, or a failure's, stand beside the file they are about.
void PointAt(Session& s, const TaggedFile& file, Shown& shown) {
    BrowserState& b = s.browser;
    b.page = file.page;
    b.slot = file.slot;
    b.currentName = file.name;
    if (b.page != shown.page) DrawFilePage(s);
    b.previousSlot = b.page == shown.page ? shown.slot : b.slot;
    MoveHighlight(s);
    shown.page = b.page;
    shown.slot = b.slot;
}

// A conversion through the graphics screen (a snapshot source or target) comes back
// to a main screen drawn afresh, without the page.
bool PassesThroughGraphics(const Session& s) {
    return FormatOf(s.browser.fileType).snapshot || FormatOf(s.browser.saveType).snapshot;
}

// Whether the answer to a failure ends the batch: Esc at its key wait, or a full disk.
bool Stops(const std::string& answer) { return answer == key::Esc || answer == kDiskFull; }

// A file service failure inside a batch ends that file only: its unfinished output is
// discarded, the text screen comes back, and the message waits for a key before the
// walk goes on with the next tagged file. Returns the key. A full disk ends the batch
// at once: every file after it would fail the same way.
std::string ReportBatchFailure(Session& s, const ServiceError& e) {
    AbandonAll(s.machine);
    if (s.machine.vga.mode != 0) DrawMainScreen(s);
    if (e.message() == kDiskFull) return kDiskFull;
    ShowFailure(s, e);
    return WaitForKey(s.machine);
}

// Puts the batch's waiting replaces in place. Each that failed was counted as
// converted when it was written: it is taken off `converted`, and its message waits
// for a key like any other file's failure. Returns the last key ("" when none
// failed); Esc at any of them ends the reports and the batch.
std::string SettleReplacesOrReport(Session& s, int& converted) {
    std::string answer;
    for (const ServiceError& e : SettleReplaces(s.machine)) {
        --converted;
        if (Stops(answer)) continue;
        answer = ReportBatchFailure(s, e);
    }
    return answer;
}

// The files one after another on this thread, through the graphics screen. A batch
// reads no keys, so no display presents what it draws unless asked: the screen is
// presented when a frame is due (platform/frames.h), and only what a frame shows is
// drawn. The page and the cursor follow every file at the cost of two cells; the
// status line names each file and its progress.
BatchEnd ConvertOneByOne(Session& s, const std::vector<TaggedFile>& files) {
    BrowserState& b = s.browser;
    Machine& m = s.machine;
    Shown shown{b.page, b.slot};
    // Files that replace existing ones are synced and renamed into place in groups,
    // at every frame and at the end, rather than each on its own (platform/files.h).
    GroupedReplaces grouped(m);
    BatchEnd end;
    for (const TaggedFile& file : files) {
        if (!end.stoppedBy.empty()) break;
        PointAt(s, file, shown);
        b.messageKey.clear();
        try {
            if (ConvertFile(s)) {
                ++end.converted;
            } else {
                // A refused file has waited for a key under its message.
                if (b.messageKey == key::Esc) end.stoppedBy = key::Esc;
                shown.covered = true;
            }
        } catch (const ServiceError& e) {
            if (const std::string answer = ReportBatchFailure(s, e); Stops(answer)) end.stoppedBy = answer;
            shown.covered = true;
        }
        const bool due = FrameDue(m);
        if (due) {
            const std::string answer = SettleReplacesOrReport(s, end.converted);
            if (!answer.empty()) shown.covered = true;
            if (Stops(answer)) end.stoppedBy = answer;
        }
        if (shown.covered || PassesThroughGraphics(s)) {
            RedrawBrowser(s);
            shown.covered = false;
        } else if (due) {
            ShowProgress(s);
        }
        if (due) PresentFrame(m);
        // A closed window ends the batch after the file it is on; the program
        // then ends.
        if (CloseRequested(m)) end.stoppedBy = key::Esc;
    }
    if (const std::string answer = SettleReplacesOrReport(s, end.converted);
        Stops(answer) && end.stoppedBy.empty())
        end.stoppedBy = answer;
    return end;
}

// The status line as a worker showed it: the file's status and progress figure.
void ShowFileStatus(Session& s, const std::string& status, std::int16_t percent) {
    SetStatusMessage(s.browser, status);
    s.browser.progressPercent = percent;
    ShowStatus(s);
    ShowProgress(s);
}

// Waits for the outcome of the file whose turn it is. At each frame meanwhile the
// file's status is presented as its worker last reported it ("Loading NAME" until it
// has). A closed window lets no further file begin; this one, if begun, is finished.
FileOutcome AwaitFile(Session& s, BatchResults& results, std::size_t i, const std::string& name) {
    Machine& m = s.machine;
    for (;;) {
        if (std::optional<FileOutcome> o = results.Await(i, m.frames.next)) return std::move(*o);
        const FileProgress p = results.ProgressOf(i);
        if (p.reported)
            ShowFileStatus(s, p.status, p.percent);
        else
            ShowFileStatus(s, "Loading " + Utf8ToCp437(name), s.browser.progressPercent);
        PresentFrame(m);
        if (CloseRequested(m)) results.Stop();
    }
}

// A message's key wait inside the batch: the workers begin no file while it waits,
// and none at all after an Esc. Returns the key.
template <typename Wait>
std::string AnswerInBatch(BatchResults& results, Wait wait) {
    results.Hold(true);
    const std::string answer = wait();
    if (answer == key::Esc) results.Stop();
    results.Hold(false);
    return answer;
}

// Shows what became of the file whose turn it is: a converted file's status waits for
// the next frame; a refusal's message and every failure's wait for a key. Returns
// what stops the batch ("" when it goes on).
std::string ShowOutcome(Session& s, BatchResults& results, const FileOutcome& o, Shown& shown) {
    BrowserState& b = s.browser;
    if (o.kind == FileOutcome::Kind::Skipped) return results.stoppedForFullDisk() ? kDiskFull : key::Esc;
    SetStatusMessage(b, o.status);
    b.progressPercent = o.percent;
    if (o.kind == FileOutcome::Kind::Refused) {
        shown.covered = true;
        const std::string answer = AnswerInBatch(results, [&] {
            ShowRefusal(s, o.refusalText);
            return b.messageKey;
        });
        if (answer == key::Esc) return key::Esc;
    }
    for (const ServiceError& e : o.failures) {
        if (e.message() == kDiskFull) return kDiskFull;
        shown.covered = true;
        ShowFailure(s, e);
        if (AnswerInBatch(results, [&] { return WaitForKey(s.machine); }) == key::Esc) return key::Esc;
    }
    return "";
}

// The files on worker threads, shown in page order as their turns come. Each frame
// presents the cursor on the file of the turn and its status; the page follows at
// the cost of two cells.
BatchEnd ConvertOnWorkers(Session& s, const std::vector<TaggedFile>& files) {
    BrowserState& b = s.browser;
    Machine& m = s.machine;
    BatchResults results(files.size());
    // A signal that ends the program stops the batch first: the files under way are
    // finished, whole or not at all, and then the program ends by it, through the
    // display's handler, which gives the terminal back.
    StopSignals signals([&results] { results.Stop(); }, true);
    BatchJob job{m.folder, b.fileType, b.saveType, {}};
    for (const TaggedFile& f : files) job.names.push_back(f.name);
    BatchWorkers workers(std::move(job), results);
    // However the walk is left, the workers are stopped before they are joined: none
    // may stay held by a message that is no longer shown.
    struct StopWhenLeft {
        BatchResults& results;
        ~StopWhenLeft() { results.Stop(); }
    } stopWhenLeft{results};
    Shown shown{b.page, b.slot};
    BatchEnd end;
    for (std::size_t i = 0; i < files.size() && end.stoppedBy.empty(); ++i) {
        // After a signal no message waits for a key: the program is ending.
        if (signals.received() != 0) {
            end.stoppedBy = key::Esc;
            break;
        }
        PointAt(s, files[i], shown);
        b.messageKey.clear();
        end.stoppedBy = ShowOutcome(s, results, AwaitFile(s, results, i, files[i].name), shown);
        if (shown.covered) {
            RedrawBrowser(s);
            shown.covered = false;
        }
        if (FrameDue(m)) {
            ShowStatus(s);
            ShowProgress(s);
            PresentFrame(m);
        }
        // A closed window ends the batch after the files under way; the program
        // then ends.
        if (CloseRequested(m) && end.stoppedBy.empty()) end.stoppedBy = key::Esc;
    }
    // What was written stays: the files under way are finished, and counted.
    results.Stop();
    workers.Join();
    end.converted = results.Converted();
    signals.EndRun();
    return end;
}

// "12 files converted to TGA".
std::string ConvertedText(int converted, const std::string& type) {
    return std::to_string(converted) + (converted == 1 ? " file" : " files") + " converted to " + type;
}

std::string EndText(const BatchEnd& end, int tagged, const std::string& type) {
    const std::string counted = std::to_string(end.converted) + " of " + std::to_string(tagged);
    if (end.stoppedBy == kDiskFull)
        return std::string(kDiskFull) + ": " + counted + " converted, the rest skipped";
    if (!end.stoppedBy.empty()) return "Batch stopped: " + counted + " converted, the rest skipped";
    // Every tagged file had gone when the list was read again.
    if (tagged == 0) return "No file to convert";
    return ConvertedText(end.converted, type);
}

}  // namespace

void ConvertTagged(Session& s) {
    BrowserState& b = s.browser;
    if (!ChooseSaveTypeOrRedraw(s)) return;
    // The list is read again first, so that a tagged file removed from outside since
    // the last listing has lost its tag and is not looked for.
    SearchFiles(s, Listed(b).extension);
    const std::vector<TaggedFile> files = TaggedFiles(b);
    BatchEnd end;
    if (PassesThroughGraphics(s))
        end = ConvertOneByOne(s, files);
    else if (!files.empty())
        end = ConvertOnWorkers(s, files);
    b.page = 1;
    b.slot = 1;
    ListAgain(s, "");
    SetStatusMessage(b, EndText(end, static_cast<int>(files.size()), b.saveType));
    ShowStatus(s);
}

}  // namespace zv
