// SPDX-License-Identifier: MIT
#include "view/quick_view.h"

#include "image/bmp_reader.h"
#include "image/formats.h"
#include "image/image_file.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "records/session.h"
#include "view/draw_poll.h"
#include "view/full_view.h"
#include "view/status_text.h"

namespace zv {
namespace {

// One block pass: returns false when Esc stopped it.
bool DrawBlockPass(Session& s, int n) {
    Machine& m = s.machine;
    const ImageStore& image = s.image;
    for (int y = 0; y < image.height; y += n) {
        const auto& row = image.pixelRows[static_cast<std::size_t>(y)];
        for (int x = 0; x < image.width; x += n) {
            if (EscPressed(m)) return false;
            // Both corners are included, so a box overlaps its right and lower
            // neighbours by one pixel; they paint over it when their turn comes,
            // and the last column and row of boxes leave a fringe beyond the image.
            DrawBox(m, x, y, x + n, y + n, row[static_cast<std::size_t>(x)], true);
        }
    }
    return true;
}

bool DrawPixelPass(Session& s) {
    Machine& m = s.machine;
    const ImageStore& image = s.image;
    for (int y = 0; y < image.height; ++y) {
        const auto& row = image.pixelRows[static_cast<std::size_t>(y)];
        for (int x = 0; x < image.width; ++x) {
            if (EscPressed(m)) return false;
            SetPixel(m, x, y, row[static_cast<std::size_t>(x)]);
        }
    }
    return true;
}

}  // namespace

void ShowQuickView(Session& s) {
    s.browser.aborted = 0;
    SelectViewMode(s);
    SetPalette(s.machine, s.image.paletteDac);
    const bool done = DrawBlockPass(s, 8) && DrawBlockPass(s, 4) && DrawBlockPass(s, 2) && DrawPixelPass(s);
    if (!done) {
        s.browser.aborted = 1;
        return;
    }
    Beep(s.machine);
}

void QuickViewCommand(Session& s) {
    ProbeHeader(s);
    if (s.browser.unsupported == 0) {
        // A refused file keeps the reader's message; FinishView clears lastKey only
        // after a completed view, and an F5 left there matches no later command.
        if (LoadListed(s)) {
            ShowQuickView(s);
            FinishView(s);
            ShowStatusText(s, "");
        }
    } else {
        ShowStatusText(s, UnsupportedText(s.browser.unsupportedReason).c_str());
    }
}

}  // namespace zv
