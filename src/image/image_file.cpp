// SPDX-License-Identifier: MIT
#include "image/image_file.h"

#include <algorithm>
#include <limits>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "records/session.h"
#include "ui/main_screen.h"

namespace zv {

// A picture goes from disk to the store in steps: ReadForLoad announces and reads the file, the
// caller decodes the bytes, and KeepDecode stores the outcome. KeepDecode writes the header cells
// and fields before it looks at the verdict, so a refused file replaces those but leaves the
// stored rows and palette alone. A refusal ends in ShowRefusal, which holds the program until a
// key is pressed.
ImageFile ReadImageFile(Machine& m, std::string_view name, std::size_t limit, bool listed) {
    ImageFile f;
    if (listed)
        OpenBinaryExact(m, name);
    else
        OpenBinary(m, name);
    f.size = BinarySize(m);
    // The lower bound keeps a negative size from turning into a huge unsigned count. With the
    // default limit, a 600,000-byte file yields 524,288 bytes while f.size stays 600,000.
    const auto want =
        static_cast<std::size_t>(std::clamp<std::int64_t>(f.size, 0, static_cast<std::int64_t>(limit)));
    f.bytes = ReadBytes(m, want);
    CloseAll(m);
    return f;
}

void StoreHeaderCells(ImageStore& s, Bytes file, std::size_t count) {
    // A format's header may be longer than the cells the store keeps (PCX: 128 bytes).
    count = std::min(count, s.headerBytes.size() - 1);
    // Cells count from 1 and file bytes from 0. With a count of 18 and a 10-byte file, cells 11 to
    // 18 become 32; cells above the count keep their old values.
    for (std::size_t n = 1; n <= count; ++n)
        s.headerBytes[n] = n <= file.size() ? file[n - 1] : std::uint8_t{32};
}

std::int32_t SaturatedSize(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t SaturatedProduct(std::int64_t a, std::int64_t b) {
    // Header fields are at most 32 bits wide, so the product fits in 64 bits.
    return SaturatedSize(a * b);
}

void StoreHeaderFields(ImageStore& s, const HeaderFields& f) {
    s.width = SaturatedSize(f.width);
    s.height = SaturatedSize(f.height);
    s.bitsPerPixel = f.bitsPerPixel;
    // The rule goes by the depth, so it runs after bitsPerPixel is set.
    ApplyColourCountRule(s);
}

void StorePicture(Session& s, const DecodedImage& img) {
    for (int i = 0; i < 256; ++i) SetPaletteEntry(s.image, i, img.palette[static_cast<std::size_t>(i)]);
    const auto w = static_cast<std::size_t>(img.width);
    for (int k = 0; k < img.height; ++k) {
        // Only the order of storing changes, as y picks both the source and the target row: at
        // height 200, a bottom-first picture starts with row 199. Progress follows k, so it counts
        // upward either way.
        const int y = img.storedBottomFirst ? img.height - 1 - k : k;
        StoreRow(s.image, y, Bytes(img.pixels).subspan(static_cast<std::size_t>(y) * w, w));
        ShowRowProgress(s, k, img.height);
    }
    s.image.colourMode = img.colourMode;
}

ImageFile ReadForLoad(Session& s) {
    SetStatusMessage(s.browser, "Loading " + Utf8ToCp437(s.browser.currentName));
    ShowStatus(s);
    return ReadImageFile(s.machine, s.browser.currentName, kImageReadLimit, true);
}

bool KeepDecode(Session& s, const ImageFile& f, const DecodeResult& r, std::size_t headerCells) {
    StoreHeaderCells(s.image, f.bytes, headerCells);
    StoreHeaderFields(s.image, r.fields);
    if (!r.accepted()) {
        ShowUnsupported(s, r.reason);
        return false;
    }
    StorePicture(s, *r.image);
    return true;
}

std::string UnsupportedText(std::string_view reason) {
    std::string text = kUnsupportedMessage;
    if (!reason.empty()) text += ": " + std::string(reason);
    return text;
}

void ShowUnsupported(Session& s, std::string_view reason) { ShowRefusal(s, UnsupportedText(reason)); }

void ShowRefusal(Session& s, const std::string& refusalText) {
    s.browser.refusalText = refusalText;  // UTF-8, as names are
    SetStatusMessage(s.browser, Utf8ToCp437(s.browser.refusalText));
    ShowStatus(s);
    s.browser.messageKey = WaitForKey(s.machine);
}

}  // namespace zv
