// F6: conversion of the file under the cursor, or of every tagged file, to the type
// chosen in the "Save File Type" dialog. The image passes through the one store: a
// reader fills it, a writer empties it.
#include "ops/convert.h"

#include <chrono>
#include <string>

#include "records/session.h"
#include "image/formats.h"
#include "ops/crop.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/vga_modes.h"
#include "platform/service_error.h"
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
    ShowFullView(s);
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
// walk goes on with the next tagged file.
void ReportBatchFailure(Session& s, const ServiceError& e) {
    AbandonAll(s.machine);
    if (s.machine.vga.mode != 0) DrawMainScreen(s);
    ShowFailure(s, e);
    while (PollKey(s.machine).empty()) {
    }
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

// A batch reads no keys, and the display presents the screen only when asked for a
// key: so that the page being converted and its figures can be followed, the screen
// is handed to the display after a file when a frame's time has passed since the
// last time. The model itself changes as it always does; no file waits for a frame.
class BatchFrames {
public:
    void AfterFile(Machine& m) {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < kFrame || m.display == nullptr) return;
        m.display->Flush(m);
        last_ = now;
    }

private:
    static constexpr std::chrono::milliseconds kFrame{40};
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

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

void ConvertTagged(Session& s) {
    BrowserState& b = s.browser;
    BatchFrames frames;
    int shownPage = b.page, shownSlot = b.slot;
    ChooseSaveType(s);
    // A closed window ends the batch after the file it is on; the program then ends.
    auto closed = [&] { return s.machine.display != nullptr && s.machine.display->CloseRequested(); };
    for (int page = 1; page <= kPages && !closed(); ++page) {
        for (int slot = 1; slot <= kSlots && !closed(); ++slot) {
            b.page = page;
            b.slot = slot;
            b.currentName = FileNameAt(b, page, slot);
            // A tag can outlive its name (the list was searched again); such a
            // position holds no file to convert.
            if (TagAt(b, page, slot) != 1 || b.currentName.empty()) continue;
            PointAtNext(s, shownPage, shownSlot);
            try {
                ConvertFile(s);
            } catch (const ServiceError& e) {
                ReportBatchFailure(s, e);
            }
            RedrawBrowser(s);
            frames.AfterFile(s.machine);
        }
    }
    b.page = 1;
    b.slot = 1;
    RedrawBrowser(s);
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

void ConvertCommand(Session& s) {
    if (s.browser.taggedCount == 0) ConvertSingle(s);
    else ConvertTagged(s);
    // The Enter that closed the dialog must not start the full view this turn.
    s.browser.lastKey = "";
}

}  // namespace zv
