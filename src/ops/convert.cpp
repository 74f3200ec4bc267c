// SPDX-License-Identifier: MIT
// F6: conversion of the file under the cursor, or of every tagged file, to the type
// chosen in the "Save File Type" dialog. The image passes through the one store: a
// reader fills it, a writer empties it.
#include "ops/convert.h"

#include <string>
#include <vector>

#include "image/formats.h"
#include "image/image_file.h"
#include "ops/crop.h"
#include "ops/written_files.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/frames.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/service_error.h"
#include "platform/vga_modes.h"
#include "records/session.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"
#include "ui/menu_dialog.h"
#include "ui/tags.h"
#include "view/full_view.h"

namespace zv {

namespace {

// A snapshot source passes through the crop editor on its way into the store; Esc
// there leaves it, like a refused file, with nothing to write.
bool LoadSource(Session& s) {
    const ImageFormat& source = Listed(s.browser);
    if (!LoadAs(s, source)) return false;
    // A snapshot whose rows are not all in its file is viewed, never converted: what
    // it lacks would be written as if it were the picture.
    if (source.snapshot && s.image.grabCutShort) {
        ShowUnsupported(s, kSnapshotCutShort);
        return false;
    }
    if (source.snapshot) {
        ShowBsvView(s);
        return EditCrop(s);
    }
    return true;
}

void SaveTarget(Session& s) {
    const ImageFormat& target = FormatOf(s.browser.saveType);
    if (!target.snapshot) {
        SaveAs(s, target);
        return;
    }
    // The snapshot writer grabs the image from the graphics screen. A BMP or TGA
    // source gets its mode from the full view; a cropped snapshot the mode its viewer
    // uses for its colour mode.
    if (Listed(s.browser).snapshot) SetScreenMode(s.machine, ModeForColourMode(s.image.colourMode));
    ShowWholePicture(s);
    SaveAs(s, target);
    DrawMainScreen(s);
}

void RedrawBrowser(Session& s) {
    DrawMainScreen(s);
    DrawFilePage(s);
    MoveHighlight(s);
}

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

// The dialog left by Esc (or a closed window) has covered part of the page.
void RedrawAfterDialog(Session& s) {
    DrawFilePage(s);
    MoveHighlight(s);
}

// The list read again after files were written (an output may be a new name of the
// listed type), with the tags on their names and the cursor on `name` where listed.
void ListAgain(Session& s, const std::string& name) {
    DrawMainScreen(s);
    SearchFiles(s, Listed(s.browser).extension);
    if (PutCursorOn(s.browser, name)) DrawFilePage(s);
    s.browser.previousSlot = s.browser.slot;
    MoveHighlight(s);
}

// "12 files converted to TGA".
std::string ConvertedText(int converted, const std::string& type) {
    return std::to_string(converted) + (converted == 1 ? " file" : " files") + " converted to " + type;
}

void ConvertSingle(Session& s) {
    BrowserState& b = s.browser;
    const std::string source = b.currentName;
    if (!ChooseSaveType(s)) {
        RedrawAfterDialog(s);
        return;
    }
    const bool written = ConvertFile(s);
    // A refused source keeps its reason on the status line under the redrawn browser;
    // a written one is named there once it is in place.
    std::string message = b.statusMessage;
    if (written) {
        CloseAll(s.machine);
        message = WrittenText(s, FormatOf(b.saveType));
    }
    ListAgain(s, source);
    SetStatusMessage(b, message);
    ShowStatus(s);
}

// Puts the cursor on the file about to be converted, so that a refusal's message and
// key wait, or a failure's, stand beside the file they are about.
void PointAtNext(Session& s, int& shownPage, int& shownSlot) {
    BrowserState& b = s.browser;
    if (b.page != shownPage) DrawFilePage(s);
    b.previousSlot = b.page == shownPage ? shownSlot : b.slot;
    MoveHighlight(s);
    shownPage = b.page;
    shownSlot = b.slot;
}

// A conversion through the graphics screen (a snapshot source or target) comes back
// to a main screen drawn afresh, without the page.
bool PassesThroughGraphics(const Session& s) {
    return FormatOf(s.browser.fileType).snapshot || FormatOf(s.browser.saveType).snapshot;
}

// Whether the answer to a failure ends the batch: Esc at its key wait, or a full disk.
bool Stops(const std::string& answer) { return answer == key::Esc || answer == kDiskFull; }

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

// A batch reads no keys, so no display presents what it draws unless asked: the
// screen is presented when a frame is due (platform/frames.h), and only what a frame
// shows is drawn. The page and the cursor follow every file at the cost of two cells;
// the status line names each file and its progress. The browser is drawn whole only
// where something covered it: the dialog until the first file is done, the graphics
// screen, a message that waited for a key; and at the end, on page 1.
void ConvertTagged(Session& s) {
    BrowserState& b = s.browser;
    Machine& m = s.machine;
    if (!ChooseSaveType(s)) {
        RedrawAfterDialog(s);
        return;
    }
    // The list is read again first, so that a tagged file removed from outside since
    // the last listing has lost its tag and is not looked for.
    SearchFiles(s, Listed(b).extension);
    int shownPage = b.page, shownSlot = b.slot;
    // Files that replace existing ones are synced and renamed into place in groups,
    // at every frame and at the end, rather than each on its own (platform/files.h).
    GroupedReplaces grouped(m);
    // Esc at a refusal's or a failure's key wait ends the batch, and so does a full
    // disk; the files written so far stay.
    const std::vector<TaggedFile> files = TaggedFiles(b);
    const int tagged = static_cast<int>(files.size());
    int converted = 0;
    std::string stoppedBy;  // the failure's answer that ended the batch
    bool covered = true;    // by the dialog
    for (const TaggedFile& file : files) {
        if (!stoppedBy.empty()) break;
        b.page = file.page;
        b.slot = file.slot;
        b.currentName = file.name;
        PointAtNext(s, shownPage, shownSlot);
        b.messageKey.clear();
        try {
            if (ConvertFile(s)) {
                ++converted;
            } else {
                // A refused file has waited for a key under its message.
                if (b.messageKey == key::Esc) stoppedBy = key::Esc;
                covered = true;
            }
        } catch (const ServiceError& e) {
            if (const std::string answer = ReportBatchFailure(s, e); Stops(answer)) stoppedBy = answer;
            covered = true;
        }
        const bool due = FrameDue(m);
        if (due) {
            const std::string answer = SettleReplacesOrReport(s, converted);
            if (!answer.empty()) covered = true;
            if (Stops(answer)) stoppedBy = answer;
        }
        if (covered || PassesThroughGraphics(s)) {
            RedrawBrowser(s);
            covered = false;
        } else if (due) {
            ShowProgress(s);
        }
        if (due) PresentFrame(m);
        // A closed window ends the batch after the file it is on; the program
        // then ends.
        if (CloseRequested(m)) stoppedBy = key::Esc;
    }
    if (const std::string answer = SettleReplacesOrReport(s, converted); Stops(answer) && stoppedBy.empty())
        stoppedBy = answer;
    b.page = 1;
    b.slot = 1;
    ListAgain(s, "");
    const std::string counted = std::to_string(converted) + " of " + std::to_string(tagged);
    if (stoppedBy == kDiskFull) {
        SetStatusMessage(b, std::string(kDiskFull) + ": " + counted + " converted, the rest skipped");
    } else if (!stoppedBy.empty()) {
        SetStatusMessage(b, "Batch stopped: " + counted + " converted, the rest skipped");
    } else if (tagged == 0) {
        // Every tagged file had gone when the list was read again.
        SetStatusMessage(b, "No file to convert");
    } else {
        SetStatusMessage(b, ConvertedText(converted, b.saveType));
    }
    ShowStatus(s);
}

}  // namespace

bool ChooseSaveType(Session& s) {
    const std::vector<const ImageFormat*> targets = WritableFormats();
    if (!RunMenuDialog(s, "Save File Type", MenuTexts(targets), 1)) return false;
    s.browser.saveType = targets[static_cast<std::size_t>(s.browser.menuRow - 1)]->type;
    return true;
}

bool ConvertFile(Session& s) {
    // A refused source is never written: the store does not hold it, and a target of
    // the same type would overwrite the source with the previous image.
    if (!LoadSource(s)) return false;
    SaveTarget(s);
    return true;
}

void SaveConverted(Session& s) { SaveTarget(s); }

void ConvertCommand(Session& s) {
    BrowserState& b = s.browser;
    // F6 never does nothing without a word: with no tag on a name it converts the
    // file under the cursor, and with no file there either it says so.
    if (b.taggedCount > 0 && !TaggedFiles(b).empty()) {
        ConvertTagged(s);
    } else if (!b.currentName.empty()) {
        ConvertSingle(s);
    } else {
        SetStatusMessage(b, "No file to convert");
        ShowStatus(s);
    }
    // The Enter that closed the dialog must not start the full view this turn.
    s.browser.lastKey = "";
}

}  // namespace zv
