// F6: conversion of the file under the cursor, or of every tagged file, to the type
// chosen in the "Save File Type" dialog. The image passes through the one store: a
// reader fills it, a writer empties it.
#include "ops/convert.h"

#include <string>

#include "image/formats.h"
#include "image/image_file.h"
#include "ops/crop.h"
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
#include "view/full_view.h"

namespace zv {

namespace {

// A snapshot source passes through the crop editor on its way into the store.
bool LoadSource(Session& s) {
    const ImageFormat& source = Listed(s.browser);
    if (!source.load(s)) return false;
    // A snapshot whose rows are not all in its file is viewed, never converted: what
    // it lacks would be written as if it were the picture.
    if (source.snapshot && s.image.grabCutShort) {
        ShowUnsupported(s, kSnapshotCutShort);
        return false;
    }
    if (source.snapshot) {
        ShowBsvView(s);
        EditCrop(s);
    }
    return true;
}

void SaveTarget(Session& s) {
    const ImageFormat& target = FormatOf(s.browser.saveType);
    if (!target.snapshot) {
        target.save(s);
        return;
    }
    // The snapshot writer grabs the image from the graphics screen. A BMP or TGA
    // source gets its mode from the full view; a cropped snapshot the mode its viewer
    // uses for its colour mode.
    if (Listed(s.browser).snapshot) SetScreenMode(s.machine, ModeForColourMode(s.image.colourMode));
    ShowWholePicture(s);
    target.save(s);
    DrawMainScreen(s);
}

void RedrawBrowser(Session& s) {
    DrawMainScreen(s);
    DrawFilePage(s);
    MoveHighlight(s);
}

// A file service failure inside a batch ends that file only: its unfinished output is
// discarded, the text screen comes back, and the message waits for a key before the
// walk goes on with the next tagged file. Returns the key.
std::string ReportBatchFailure(Session& s, const ServiceError& e) {
    AbandonAll(s.machine);
    if (s.machine.vga.mode != 0) DrawMainScreen(s);
    ShowFailure(s, e);
    std::string k;
    while ((k = PollKey(s.machine)).empty()) {
    }
    return k;
}

// The tagged positions that hold a name: a tag left on a position whose name has
// gone marks nothing to convert.
int TaggedNames(BrowserState& b) {
    int count = 0;
    for (int page = 1; page <= kPages; ++page)
        for (int slot = 1; slot <= kSlots; ++slot)
            if (TagAt(b, page, slot) == 1 && !FileNameAt(b, page, slot).empty()) ++count;
    return count;
}

void ConvertSingle(Session& s) {
    ChooseSaveType(s);
    const bool written = ConvertFile(s);
    // A refused source keeps its reason on the status line under the redrawn browser.
    const std::string reason = s.browser.statusMessage;
    RedrawBrowser(s);
    if (!written) {
        s.browser.statusMessage = reason;
        ShowStatus(s);
    }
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

// Puts the batch's waiting replaces in place. Each that failed was counted as
// converted when it was written: it is taken off `converted`, and its message waits
// for a key like any other file's failure. Returns the last key ("" when none
// failed); Esc at any of them ends the reports and the batch.
std::string SettleReplacesOrReport(Session& s, int& converted) {
    std::string answer;
    for (const ServiceError& e : SettleReplaces(s.machine)) {
        --converted;
        if (answer == key::Esc) continue;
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
    int shownPage = b.page, shownSlot = b.slot;
    ChooseSaveType(s);
    // Files that replace existing ones are synced and renamed into place in groups,
    // at every frame and at the end, rather than each on its own (platform/files.h).
    GroupedReplaces grouped(m);
    // Esc at a refusal's or a failure's key wait ends the batch; the files written
    // so far stay.
    const int tagged = TaggedNames(b);
    int converted = 0;
    bool stopped = false;
    bool covered = true;  // by the dialog
    for (int page = 1; page <= kPages && !stopped; ++page) {
        for (int slot = 1; slot <= kSlots && !stopped; ++slot) {
            b.page = page;
            b.slot = slot;
            b.currentName = FileNameAt(b, page, slot);
            // A tag can outlive its name (the list was searched again); such a
            // position holds no file to convert.
            if (TagAt(b, page, slot) != 1 || b.currentName.empty()) continue;
            PointAtNext(s, shownPage, shownSlot);
            b.messageKey.clear();
            try {
                if (ConvertFile(s)) {
                    ++converted;
                } else {
                    // A refused file has waited for a key under its message.
                    stopped = b.messageKey == key::Esc;
                    covered = true;
                }
            } catch (const ServiceError& e) {
                stopped = ReportBatchFailure(s, e) == key::Esc;
                covered = true;
            }
            const bool due = FrameDue(m);
            if (due) {
                const std::string answer = SettleReplacesOrReport(s, converted);
                if (!answer.empty()) covered = true;
                stopped = stopped || answer == key::Esc;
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
            if (m.display != nullptr && m.display->CloseRequested()) stopped = true;
        }
    }
    if (SettleReplacesOrReport(s, converted) == key::Esc) stopped = true;
    b.page = 1;
    b.slot = 1;
    RedrawBrowser(s);
    if (stopped) {
        SetStatusMessage(b, "Batch stopped: " + std::to_string(converted) + " of " + std::to_string(tagged) +
                                " converted, the rest skipped");
        ShowStatus(s);
    }
}

}  // namespace

void ChooseSaveType(Session& s) {
    RunMenuDialog(s, "Save File Type", MenuTexts(), 1);
    s.browser.saveType = ImageFormats()[static_cast<std::size_t>(s.browser.menuRow - 1)].type;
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
    if (b.taggedCount > 0 && TaggedNames(b) > 0) {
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
