// The F2 box: the header fields of the BMP or TGA file under the cursor.
#include "image/file_info.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "records/session.h"
#include "image/formats.h"
#include "image/image_file.h"
#include "platform/console.h"
#include "platform/cp437.h"

namespace zv {
namespace {

constexpr int kTop = 5;
constexpr int kLeft = 20;
constexpr int kInner = 43;  // columns between the two borders
constexpr int kValueColumn = 40;
constexpr int kKbColumn = 54;
constexpr std::size_t kNameRoom = 64 - kValueColumn;  // up to the right border

const std::string kHorizontal(kInner, '\xCD');
std::string Line(const std::string& text) { return "\xBA" + text + std::string(kInner - text.size(), ' ') + "\xBA"; }

const std::string kBox[] = {
    "\xC9" + kHorizontal + "\xBB",
    Line("  File Info"),
    Line(""),
    Line("    Filename   :"),
    Line("    Dimensions :"),
    Line("    Bits       :"),
    Line("    Colours    :"),
    Line("    Packed     :          bytes        Kb"),
    Line("    Unpacked   :          bytes        Kb"),
    Line(""),
    Line(""),
    "\xC8" + kHorizontal + "\xBC",
};

// The name in capitals. A name longer than the room inside the box is cut, with
// "~" as its last character, so that it never runs over the border.
std::string NameField(const std::string& name) {
    // Only the letters a-z change case: the name is in code page 437 by now, and its
    // bytes above 127 are letters of their own.
    std::string upper = Utf8ToCp437(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return c < 128 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c); });
    if (upper.size() > kNameRoom) upper = upper.substr(0, kNameRoom - 1) + "~";
    return upper;
}

// The colour count for the box. The store's count follows the colour count rule,
// which knows only 1, 4 and 8 bits; for other depths the box shows the number of
// colours the depth can hold (2^bits, 32 bits holding 24 of colour) rather than the
// count a previous file left, and nothing for a depth no image format has.
bool ColoursShown(const ImageStore& s, double& value) {
    const int bits = s.bitsPerPixel;
    if (bits == 1 || bits == 4 || bits == 8) {
        value = s.colourCount;
        return true;
    }
    if (bits >= 1 && bits <= 24) {
        value = static_cast<double>(std::int64_t{1} << bits);
        return true;
    }
    if (bits == 32) {
        value = static_cast<double>(std::int64_t{1} << 24);
        return true;
    }
    return false;
}

}  // namespace

void ShowFileInfo(Session& s) {
    Machine& m = s.machine;
    SetColour(m, 14, 11);
    for (int i = 0; i < 12; ++i) {
        Locate(m, kTop + i, kLeft);
        Print(m, kBox[i], i < 11);
    }

    // The header alone, and the file's real size for "Packed".
    const ImageFormat& format = Listed(s.browser);
    const ImageFile f = ReadImageFile(m, s.browser.currentName, format.headerCells);
    const HeaderFields fields = format.headerFields != nullptr ? format.headerFields(f.bytes) : HeaderFields{};
    StoreHeaderCells(s.image, f.bytes, format.headerCells);
    StoreHeaderFields(s.image, fields);
    s.image.packedSize = SaturatedSize(f.size);
    s.image.unpackedSize = SaturatedProduct(fields.width, fields.height);

    SetColour(m, 15, 11);
    Locate(m, 8, kValueColumn);
    Print(m, NameField(s.browser.currentName), true);
    Locate(m, 9, kValueColumn);
    PrintNumber(m, s.image.width);
    Print(m, "*");
    PrintNumber(m, s.image.height, true);
    Locate(m, 10, kValueColumn);
    PrintNumber(m, s.image.bitsPerPixel, true);
    Locate(m, 11, kValueColumn);
    double colours = 0;
    if (ColoursShown(s.image, colours)) PrintNumber(m, colours, true);
    Locate(m, 12, kValueColumn);
    PrintUsing(m, "######", s.image.packedSize);
    Locate(m, 13, kValueColumn);
    PrintUsing(m, "######", s.image.unpackedSize);
    Locate(m, 12, kKbColumn);
    PrintUsing(m, "###.#", s.image.packedSize / 1024.0);
    Locate(m, 13, kKbColumn);
    PrintUsing(m, "###.#", s.image.unpackedSize / 1024.0);

    while (PollKey(m).empty()) {
    }
}

}  // namespace zv
