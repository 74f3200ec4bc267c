// SPDX-License-Identifier: MIT
#include "image/picture_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "image/codecs/png_format.h"
#include "image/formats.h"
#include "image/image_file.h"
#include "image/output_name.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "records/session.h"
#include "ui/main_screen.h"

namespace zv {

// Moves a picture between a file and the session's store, with the row of its type deciding the
// steps. A load sets the sizes and colour mode before KeepDecode gives the answer. Both saves run
// BeginSaving first, since it turns currentName into the output name that WriteLaidOut then opens.
bool LoadPicture(Session& s, const ImageFormat& format) {
    const ImageFile f = ReadForLoad(s);
    const DecodeResult r = DecodeAs(format, f.bytes);
    if (format.keepsSizes) {
        s.image.packedSize = SaturatedSize(f.size);
        s.image.unpackedSize = SaturatedProduct(r.fields.width, r.fields.height);
    }
    s.image.colourMode = format.colourModeBeforeDecode;
    return KeepDecode(s, f, r, format.headerCells);
}

namespace {

// The file of `layout` with `header` first.
void WriteLaidOut(Session& s, const ImageFormat& format, const FileLayout& layout,
                  const std::vector<std::uint8_t>& header) {
    // Cells count from 1, so header byte 0 goes to cell 1 and the last usable index is size() - 1.
    // A header longer than this is still written whole to the file.
    const std::size_t cells = std::min({format.headerCells, header.size(), s.image.headerBytes.size() - 1});
    for (std::size_t n = 1; n <= cells; ++n) s.image.headerBytes[n] = header[n - 1];

    Machine& m = s.machine;
    OpenBinaryOut(m, s.browser.currentName);
    WriteAt(m, 1, header);
    std::uint64_t written = header.size();
    const int h = WrittenHeight(s.image);
    if (layout.row != nullptr) {
        std::vector<std::uint8_t> row;
        for (int k = 0; k < h; ++k) {
            row.clear();
            // With h = 3, bottomFirst gives rows 2, 1, 0.
            layout.row(row, s.image, layout.bottomFirst ? h - 1 - k : k);
            // Positions count from 1, so the last one plus 1 appends.
            WriteAt(m, LastPosition(m) + 1, row);
            written += row.size();
            ShowRowProgress(s, k, h);
        }
    }
    if (layout.trailer != nullptr) {
        const std::vector<std::uint8_t> end = layout.trailer(s.image);
        WriteAt(m, LastPosition(m) + 1, end);
        written += end.size();
    }
    if (format.keepsSizes) s.image.packedSize = SaturatedSize(static_cast<std::int64_t>(written));
    CloseAll(m);
}

void BeginSaving(Session& s, const ImageFormat& format) {
    MakeOutputName(s, "", std::string(".") + format.extension);
    SetStatusMessage(s.browser, "Saving " + Utf8ToCp437(s.browser.currentName));
    ShowStatus(s);
    // Must come before the header is built from the image, which both callers do after this
    // returns.
    if (format.keepsSizes && s.image.bitsPerPixel == 0) s.image.bitsPerPixel = 8;
}

}  // namespace

void SavePicture(Session& s, const ImageFormat& format) {
    BeginSaving(s, format);
    WriteLaidOut(s, format, format.written, format.written.header(s.image));
}

void SaveEnlargedPng(Session& s, const PngEnlarging& e) {
    const ImageFormat& format = FormatOf("PNG");
    BeginSaving(s, format);
    // The built bytes are the whole file, passed as the header; the empty layout adds no rows and
    // no trailer.
    WriteLaidOut(s, format, FileLayout{}, BuildPngFile(s.image, e));
}

}  // namespace zv
