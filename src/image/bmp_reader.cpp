// SPDX-License-Identifier: MIT
// The header probe and the BMP reader.
#include "image/bmp_reader.h"

#include "image/formats.h"
#include "image/image_file.h"
#include "image/picture_file.h"
#include "records/session.h"

namespace zv {

// The probe decides with the same decoder the readers use, so a file it accepts is
// one the reader accepts: the support rule on the header's true fields, and a
// header and palette that are complete. It keeps only the header fields.
void ProbeHeader(Session& s) {
    s.browser.unsupported = 1;
    s.browser.unsupportedReason.clear();
    const ImageFormat& format = Listed(s.browser);
    if (format.decode == nullptr) return;  // a snapshot has no header to probe
    const ImageFile f = ReadImageFile(s.machine, s.browser.currentName, kImageReadLimit, true);
    const DecodeResult r = DecodeAs(format, f.bytes);
    StoreHeaderCells(s.image, f.bytes, format.headerCells);
    StoreHeaderFields(s.image, r.fields);
    if (r.accepted()) s.browser.unsupported = 0;
    s.browser.unsupportedReason = r.reason;
}

bool LoadBmp(Session& s) { return LoadPicture(s, FormatOf("BMP")); }

}  // namespace zv
