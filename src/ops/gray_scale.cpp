// SPDX-License-Identifier: MIT
// F7: a gray copy of the BMP or TGA file under the cursor, written beside it as "g_<name>".
// The image has one palette index per pixel, so the gray is made in the palette alone.
#include "ops/gray_scale.h"

#include <algorithm>

#include "image/bmp_reader.h"
#include "image/formats.h"
#include "image/output_name.h"
#include "ops/written_files.h"
#include "records/session.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"

namespace zv {

void GrayPalette(Session& s) {
    BrowserState& b = s.browser;
    ImageStore& im = s.image;
    SetStatusMessage(b, "Gray Scaling " + b.currentName);
    ShowStatus(s);
    for (std::size_t i = 0; i < 256; ++i) {
        const int sum = im.paletteRgb[1][i] + im.paletteRgb[2][i] + im.paletteRgb[3][i];
        // The gray is made in the adapter's 6-bit values, so the copy is written with
        // them * 4, as the screen shows it.
        const int gray = std::clamp(sum / 3, 0, 63);
        SetPaletteEntry(im, static_cast<int>(i), *PaletteEntry6::FromComponents(gray, gray, gray));
        b.progressPercent = static_cast<std::int16_t>(20 * static_cast<int>(i) / 51);
        ShowProgress(s);
    }
}

void GrayScaleImage(Session& s) {
    GrayPalette(s);
    const ImageFormat& format = Listed(s.browser);
    MakeOutputName(s, "g_", std::string(".") + format.extension);
    SaveAs(s, format);
}

void GrayScaleCommand(Session& s) {
    if (RefuseSnapshot(s)) return;
    ProbeHeader(s);
    if (s.browser.unsupported != 0) return;
    // A file its reader refuses leaves the store without it: writing a copy then would
    // put the previous image on disk under this file's name.
    if (!LoadListed(s)) return;
    const std::string source = s.browser.currentName;
    GrayScaleImage(s);
    ListCopy(s, source);
}

}  // namespace zv
