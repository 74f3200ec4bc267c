#include "view/full_view.h"

#include "image/bmp_reader.h"
#include "image/formats.h"
#include "image/image_file.h"
#include "platform/console.h"
#include "platform/graphics.h"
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

void FinishView(Session& s) {
    if (s.browser.aborted != 1) {
        // The key only ends the view; it must not start a command.
        while (PollKey(s.machine).empty()) {
        }
        s.browser.lastKey.clear();
    }
    DrawMainScreen(s);
    DrawFilePage(s);
    MoveHighlight(s);
}

void EnterCommand(Session& s) {
    ProbeHeader(s);
    if (s.browser.unsupported == 0) {
        // A reader that refuses the file has shown its message; the status line keeps it.
        if (LoadListed(s)) {
            ShowFullView(s);
            FinishView(s);
            ShowStatusText(s, "");
        }
    } else {
        ShowStatusText(s, UnsupportedText(s.browser.unsupportedReason).c_str());
    }
    // The probe refuses every snapshot, so a BSV list always comes here.
    const ImageFormat& format = Listed(s.browser);
    if (format.snapshot) {
        if (format.load(s) && ShowBsvView(s)) {
            FinishView(s);
            // What the file lacks was shown black: said once the browser is back.
            ShowStatusText(s, s.image.grabCutShort ? "Snapshot is cut short: the rest is black" : "");
        }
    }
}

}  // namespace zv
