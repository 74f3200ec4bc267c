// SPDX-License-Identifier: MIT
// Snapshot files: a screen grab as a memory-image file (.bsv) and its palette as a
// text file (.pal) of 257 lines: the colour mode, then blue,green,red per entry.
#include "image/snapshot.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "colour/palette.h"
#include "image/codecs/palette_text.h"
#include "image/codecs/snapshot_format.h"
#include "image/image_file.h"
#include "image/output_name.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/vga_modes.h"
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

namespace {

// A memory-image file: a 7-byte head (mark 253, segment and offset words, data
// length L) and L bytes of memory, here a grab.
constexpr std::size_t kMemoryImageHead = 7;
constexpr std::size_t kMemoryImageLength = 5;
constexpr std::size_t kSnapshotReadLimit = kMemoryImageHead + 0xFFFF;

// The reason a palette file is refused: its name, and the line where it goes wrong.
std::string DamagedPalette(const std::string& name, int line) {
    std::string reason = "damaged palette file " + name;
    if (line > 0) reason += ", line " + std::to_string(line);
    return reason;
}

// The grab a snapshot file holds, as much of it as the file holds; its length as the
// head gives it in `claimed`. Empty when the file is shorter than its head.
Bytes HeldGrab(const ImageFile& f, std::size_t& claimed) {
    if (f.bytes.size() < kMemoryImageHead) return {};
    claimed = f.bytes[kMemoryImageLength] | static_cast<std::size_t>(f.bytes[kMemoryImageLength + 1]) << 8;
    return Bytes(f.bytes)
        .subspan(kMemoryImageHead)
        .first(std::min(claimed, f.bytes.size() - kMemoryImageHead));
}

}  // namespace

// The pair is read whole before the store changes: a refused pair (a grab that does
// not fit the screen of its colour mode, a damaged palette file) or one the file
// services cannot read leaves the grab buffer, the palette and the colour mode as
// they were. Both files are read bounded by what such a file can hold, whatever
// their size. A grab whose file holds fewer bytes than its size words claim is
// kept, the missing rows entry 0, and marked cut short.
bool LoadBsv(Session& s) {
    Machine& m = s.machine;
    SetStatusMessage(s.browser, "Loading " + Utf8ToCp437(s.browser.currentName));
    ShowStatus(s);

    MakeOutputName(s, "", ".bsv");
    const ImageFile snapshot = ReadImageFile(m, s.browser.currentName, kSnapshotReadLimit, true);
    MakeOutputName(s, "", ".pal");
    const std::string paletteName = s.browser.currentName;
    const ImageFile paletteFile = ReadImageFile(m, paletteName, kPaletteFileLimit);
    for (int i = 0; i < 256; ++i) {
        s.browser.progressPercent = static_cast<std::int16_t>(20 * i / 51);
        ShowProgress(s);
    }

    std::size_t claimed = 0;
    const Bytes grab = HeldGrab(snapshot, claimed);
    const PaletteTextResult palette = paletteFile.size > static_cast<std::int64_t>(kPaletteFileLimit)
                                          ? PaletteTextResult{std::nullopt, 0}
                                          : ParsePaletteText(paletteFile.bytes);
    std::string reason;
    const int colourMode = palette.text ? palette.text->colourMode : 0;
    const int mode = ModeForColourMode(colourMode);
    if (!palette.text)
        reason = DamagedPalette(paletteName, palette.line);
    else if (snapshot.bytes.size() < kMemoryImageHead ||
             (claimed >= kGrabHeadBytes && grab.size() < kGrabHeadBytes))
        reason = kSnapshotCutShort;
    else if (claimed < kGrabHeadBytes)
        reason = "snapshot holds no picture";
    else if (claimed > kGrabBufferBytes || !GrabFitsScreen(grab, mode, kGrabBufferBytes))
        reason = "snapshot does not fit the screen";
    if (!reason.empty()) {
        ShowUnsupported(s, reason);
        return false;
    }

    const GrabSize size = GrabSizeOf(grab, mode);
    const std::size_t needed = GrabBytes(mode, size.width, size.height);
    std::copy(grab.begin(), grab.end(), s.image.grabBuffer.begin());
    if (grab.size() < needed)
        std::fill(s.image.grabBuffer.begin() + static_cast<std::ptrdiff_t>(grab.size()),
                  s.image.grabBuffer.begin() + static_cast<std::ptrdiff_t>(needed), std::uint8_t{0});
    s.image.grabCutShort = grab.size() < needed;
    for (int i = 0; i < 256; ++i)
        SetPaletteEntry(s.image, i, palette.text->palette[static_cast<std::size_t>(i)]);
    s.image.colourMode = colourMode;
    return true;
}

}  // namespace zv
