// SPDX-License-Identifier: MIT
#include "view/full_view.h"

#include "image/bmp_reader.h"
#include "image/formats.h"
#include "image/image_file.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "records/session.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"
#include "view/draw_poll.h"
#include "view/status_text.h"

namespace zv {

void SelectViewMode(Session& s) {
    if (const int mode = Listed(s.browser).viewMode(s.image.colourMode)) SetScreenMode(s.machine, mode);
}

namespace {

// Draws the loaded image pixel by pixel in the mode it needs, polling the keyboard
// before every pixel. With `stoppable`, Esc ends the drawing (false, no beep).
bool DrawFullPicture(Session& s, bool stoppable) {
    Machine& m = s.machine;
    const ImageStore& image = s.image;
    SelectViewMode(s);
    // The frame shows the image's extent while it builds up; the image's own edge
    // pixels replace it as they are drawn.
    DrawBox(m, 0, 0, image.width - 1, image.height - 1, 15, false);
    SetPalette(m, image.paletteDac);
    for (int y = 0; y < image.height; ++y) {
        const auto& row = image.pixelRows[static_cast<std::size_t>(y)];
        for (int x = 0; x < image.width; ++x) {
            const bool esc = EscPressed(m);  // polled either way: the display keeps presenting
            if (esc && stoppable) return false;
            SetPixel(m, x, y, row[static_cast<std::size_t>(x)]);
        }
    }
    Beep(m);
    return true;
}

}  // namespace

void ShowFullView(Session& s) {
    s.browser.aborted = 0;
    if (!DrawFullPicture(s, true)) s.browser.aborted = 1;
}

void ShowWholePicture(Session& s) {
    s.browser.aborted = 0;
    DrawFullPicture(s, false);
}

std::string FinishViewKey(Session& s) {
    std::string key;
    if (s.browser.aborted != 1) {
        // The key only ends the view; it must not start a command.
        key = WaitForKey(s.machine);
        s.browser.lastKey.clear();
    }
    DrawMainScreen(s);
    DrawFilePage(s);
    MoveHighlight(s);
    return key;
}

void FinishView(Session& s) { FinishViewKey(s); }

namespace {

// The Enter command on the file under the cursor. Returns the key that ended its view,
// or "" when there was none (Esc stopped the drawing, the file was refused).
std::string ViewUnderCursor(Session& s) {
    std::string key;
    ProbeHeader(s);
    if (s.browser.unsupported == 0) {
        // A reader that refuses the file has shown its message; the status line keeps it.
        if (LoadListed(s)) {
            ShowFullView(s);
            key = FinishViewKey(s);
            ShowStatusText(s, "");
        }
    } else {
        ShowStatusText(s, UnsupportedText(s.browser.unsupportedReason).c_str());
    }
    // The probe refuses every snapshot, so a BSV list always comes here.
    const ImageFormat& format = Listed(s.browser);
    if (format.snapshot) {
        if (LoadAs(s, format) && ShowBsvView(s)) {
            key = FinishViewKey(s);
            // What the file lacks was shown black: said once the browser is back.
            ShowStatusText(s, s.image.grabCutShort ? "Snapshot is cut short: the rest is black" : "");
        }
    }
    return key;
}

// What the key that ended a view asks for: the next listed file (1), the previous
// one (-1), or the browser (0).
int StepOf(const std::string& key) {
    if (key == key::Right || key == key::PgDn) return 1;
    if (key == key::Left || key == key::PgUp) return -1;
    return 0;
}

}  // namespace

void EnterCommand(Session& s) {
    // From one picture to the next the browser is drawn between them, with the cursor
    // on the file about to be shown: so every view starts from the text screen, and the
    // browser comes back with the cursor on the file last shown.
    while (StepCursor(s, StepOf(ViewUnderCursor(s)))) {
        s.browser.currentName = FileNameAt(s.browser, s.browser.page, s.browser.slot);
    }
}

}  // namespace zv
