// Snapshot files: a screen grab as a memory-image file (.bsv) and its palette as a
// text file (.pal) of 257 lines: the colour mode, then blue,green,red per entry.
#include "image/snapshot.h"

#include <array>
#include <vector>

#include "colour/palette.h"
#include "image/codecs/snapshot_format.h"
#include "image/image_file.h"
#include "image/output_name.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "records/session.h"
#include "ui/main_screen.h"

namespace zv {

void SaveBsv(Session& s) {
    Machine& m = s.machine;
    MakeOutputName(s, "", ".bsv");
    const std::size_t length =
        GrabRect(m, 0, 0, s.image.width - 1, s.image.height - 1, std::span<std::uint8_t>(s.image.grabBuffer));
    SaveMemoryImage(m, s.browser.currentName,
                    std::span<const std::uint8_t>(s.image.grabBuffer).first(length));

    MakeOutputName(s, "", ".pal");
    OpenTextOut(m, s.browser.currentName);
    const std::array<double, 1> mode{static_cast<double>(s.image.colourMode)};
    WriteItems(m, mode);
    for (std::size_t i = 0; i < 256; ++i) {
        const std::array<double, 3> entry{double(s.image.paletteRgb[1][i]), double(s.image.paletteRgb[2][i]),
                                          double(s.image.paletteRgb[3][i])};
        WriteItems(m, entry);
    }
    CloseAll(m);
}

// The pair is read whole before the store changes: a refused pair (a grab that does
// not fit the screen of its colour mode, a colour mode other than 0 or 1, a
// component outside 0-63) or one the file services cannot read leaves the grab
// buffer, the palette and the colour mode as they were.
bool LoadBsv(Session& s) {
    Machine& m = s.machine;
    SetStatusMessage(s.browser, "Loading " + Utf8ToCp437(s.browser.currentName));
    ShowStatus(s);

    MakeOutputName(s, "", ".bsv");
    // Read aside first; the file service refuses a length the grab buffer cannot hold
    // ("Snapshot too large") or one too short for the size words ("Snapshot too short").
    std::vector<std::uint8_t> data(kGrabBufferBytes);
    const std::size_t length = LoadMemoryImage(m, s.browser.currentName, data);

    MakeOutputName(s, "", ".pal");
    OpenTextIn(m, s.browser.currentName);
    const double mode = ReadItemReal(m);
    std::array<std::array<int, 3>, 256> components{};
    for (int i = 0; i < 256; ++i) {
        for (int& c : components[static_cast<std::size_t>(i)]) c = ReadItemInteger(m);
        s.browser.progressPercent = static_cast<std::int16_t>(20 * i / 51);
        ShowProgress(s);
    }
    CloseAll(m);

    Palette6 palette{};
    const char* reason = nullptr;
    if (mode != 0 && mode != 1) reason = "damaged palette file";
    for (std::size_t i = 0; i < 256 && reason == nullptr; ++i) {
        const auto& c = components[i];
        const auto entry = PaletteEntry6::FromComponents(c[0], c[1], c[2]);
        if (entry)
            palette[i] = *entry;
        else
            reason = "damaged palette file";
    }
    const int colourMode = mode == 1 ? 1 : 0;
    if (reason == nullptr &&
        (length < kGrabHeadBytes || length > kGrabBufferBytes ||
         !GrabFitsScreen(Bytes(data).first(length), ModeForColourMode(colourMode), kGrabBufferBytes)))
        reason = "snapshot does not fit the screen";
    if (reason != nullptr) {
        ShowUnsupported(s, reason);
        return false;
    }

    std::copy_n(data.begin(), length, s.image.grabBuffer.begin());
    for (int i = 0; i < 256; ++i) SetPaletteEntry(s.image, i, palette[static_cast<std::size_t>(i)]);
    s.image.colourMode = colourMode;
    return true;
}

}  // namespace zv
