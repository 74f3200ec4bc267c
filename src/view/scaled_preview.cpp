// SPDX-License-Identifier: MIT
#include "view/scaled_preview.h"

#include <algorithm>

#include "image/bmp_reader.h"
#include "image/formats.h"
#include "image/image_file.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "records/session.h"
#include "ui/main_screen.h"
#include "view/draw_poll.h"
#include "view/full_view.h"
#include "view/status_text.h"

namespace zv {

std::string ScalePromptText(double percent) {
    // The number as PrintNumber frames it, without its trailing blank.
    std::string number = FormatNumber(percent);
    if (!number.empty() && number.back() == ' ') number.pop_back();
    return "Scale Factor :" + number + "%";
}

bool AskScaleFactor(Session& s) {
    BrowserState& b = s.browser;
    while (b.lastKey != key::Enter) {
        b.lastKey = PollKey(s.machine);
        // The value before the key just read is shown; the next poll shows the new one.
        ShowStatusText(s, ScalePromptText(b.scaleFactor).c_str());
        if (b.lastKey == key::Esc || CloseRequested(s.machine)) {
            b.lastKey.clear();
            ShowStatusText(s, "");
            return false;
        }
        if (b.lastKey == key::Up && b.scaleFactor < 100) b.scaleFactor *= 2;
        if (b.lastKey == key::Down && b.scaleFactor > 6.25F) b.scaleFactor /= 2;
    }
    return true;
}

void ShowScaledPreview(Session& s) {
    Machine& m = s.machine;
    const ImageStore& image = s.image;
    // The step is a whole number for every percentage the prompt offers.
    const int step = std::max(1, static_cast<int>(s.browser.scaleFactor));
    s.browser.aborted = 0;
    SelectViewMode(s);
    // The far corner is a real number that the box rounds (half to even), so a
    // 101-pixel width at step 4 frames up to column 24.
    DrawBox(m, 0, 0, static_cast<double>(image.width) / step - 1,
            static_cast<double>(image.height) / step - 1, 15, false);
    SetPalette(m, image.paletteDac);
    // Preview pixel (k, j) is image pixel (k * step, j * step): the top-left pixel
    // of each step x step block, nothing averaged.
    for (int y = 0, j = 0; y < image.height; y += step, ++j) {
        const auto& row = image.pixelRows[static_cast<std::size_t>(y)];
        for (int x = 0, k = 0; x < image.width; x += step, ++k) {
            if (EscPressed(m)) {
                s.browser.aborted = 1;
                return;
            }
            SetPixel(m, k, j, row[static_cast<std::size_t>(x)]);
        }
    }
    Beep(m);
}

void PreviewCommand(Session& s) {
    BrowserState& b = s.browser;
    ProbeHeader(s);
    if (b.unsupported != 0) {
        ShowStatusText(s, UnsupportedText(s.browser.unsupportedReason).c_str());
        return;
    }
    b.scaleFactor = 25;
    if (!AskScaleFactor(s)) return;  // Esc: no preview
    b.scaleFactor = 100 / b.scaleFactor;
    // The file is loaded only once the scale is chosen; a refused file keeps the
    // reader's message and gets no preview.
    if (LoadListed(s)) {
        ShowScaledPreview(s);
        FinishView(s);
        ShowStatusText(s, "");
    }
    // The Enter that closed the prompt must not also start the full view in this
    // turn of the command loop (FinishView leaves lastKey alone after an Esc).
    b.lastKey.clear();
}

}  // namespace zv
