// SPDX-License-Identifier: MIT
// F8: a reduced copy of the BMP or TGA file under the cursor, written beside it as
// "s_<name>". One pixel of every step x step block is kept, the top-left one.
#include "ops/scale.h"

#include <string>

#include "image/bmp_reader.h"
#include "image/formats.h"
#include "image/output_name.h"
#include "ops/written_files.h"
#include "platform/console.h"
#include "records/session.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"
#include "view/scaled_preview.h"

namespace zv {

std::string ScalingText(int row, int height) {
    std::string number = FormatNumber(static_cast<double>(row) * 100.0 / height);
    if (!number.empty() && number.back() == ' ') number.pop_back();
    return "Scaling " + number + "%";
}

void ReduceImage(Session& s) {
    BrowserState& b = s.browser;
    ImageStore& im = s.image;
    const int step = static_cast<int>(b.scaleFactor);
    const int w = im.width;
    const int h = im.height;
    // In place, top row first and left to right: the target row y / step is never
    // below the source row y and the target byte never right of the source byte, so
    // nothing is overwritten before it is read.
    for (int y = 0; y <= h - 1; y += step) {
        auto& source = im.pixelRows[static_cast<std::size_t>(y)];
        auto& target = im.pixelRows[static_cast<std::size_t>(y / step)];
        for (int x = 0, k = 0; x <= w - 1; x += step, ++k) {
            target[static_cast<std::size_t>(k)] = source[static_cast<std::size_t>(x)];
        }
        SetStatusMessage(b, ScalingText(y, h));
        ShowStatus(s);
    }
    im.width = (w + step - 1) / step;
    im.height = (h + step - 1) / step;
    im.unpackedSize = im.width * im.height;
}

void ScaleImage(Session& s) {
    ReduceImage(s);
    const ImageFormat& format = Listed(s.browser);
    MakeOutputName(s, "s_", std::string(".") + format.extension);
    SaveAs(s, format);
}

void ScaleCommand(Session& s) {
    BrowserState& b = s.browser;
    if (RefuseSnapshot(s)) return;
    ProbeHeader(s);
    if (b.unsupported != 0) return;
    b.scaleFactor = 25;
    b.lastKey = "";
    if (!AskScaleFactor(s)) return;  // Esc: nothing is written
    b.scaleFactor = 100 / b.scaleFactor;
    // A file its reader refuses is not scaled: the store does not hold it.
    if (LoadListed(s)) {
        const std::string source = b.currentName;
        ScaleImage(s);
        ListCopy(s, source);
    }
    // The Enter that ended the prompt must not start another command this turn.
    b.lastKey = "";
}

}  // namespace zv
