// SPDX-License-Identifier: MIT
// The F2 box: the header fields of the picture file under the cursor.
#include "image/file_info.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "image/formats.h"
#include "image/image_file.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "records/session.h"
#include "ui/dialog_box.h"

namespace zv {
namespace {

constexpr int kTop = 5;
constexpr int kLeft = 20;
constexpr int kInner = 43;  // columns between the two borders
constexpr int kNameColumn = 41;
constexpr int kValueColumn = 40;
constexpr int kKbColumn = 54;
constexpr int kRightBorder = kLeft + kInner + 1;  // column 64
constexpr std::size_t kNameRoom = kRightBorder - kNameColumn;

constexpr std::string_view kBoxLines[] = {
    "  File Info",
    "",
    "    Filename   :",
    "    Dimensions :",
    "    Bits       :",
    "    Colours    :",
    "    Packed     :          bytes        Kb",
    "    Unpacked   :          bytes        Kb",
    "",
    "",
};

// The name in capitals. A name longer than the room inside the box is cut, with
// "~" as its last character, so that it never runs over the border.
std::string NameField(const std::string& name) {
    // Only the letters a-z change case: the name is in code page 437 by now, and its
    // bytes above 127 are letters of their own.
    std::string upper = Utf8ToCp437(name);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) {
        return c < 128 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
    });
    if (upper.size() > kNameRoom) upper = upper.substr(0, kNameRoom - 1) + "~";
    return upper;
}

}  // namespace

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

namespace {

// Prints a value from `column` of `row`; whatever would reach column `end` (the right
// border, unless given) is cut off, so no value ever runs over the box.
void PrintField(Machine& m, int row, int column, std::string text, int end = kRightBorder) {
    text.resize(std::min(text.size(), static_cast<std::size_t>(end - column)));
    Locate(m, row, column);
    Print(m, text);
}

std::string Trim(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Width and height as the numbers print (a blank before and after each, "*" between).
// Numbers so long that this would reach the border lose their blanks first, so both
// always show whole.
std::string DimensionsField(std::int64_t width, std::int64_t height) {
    const auto room = static_cast<std::size_t>(kRightBorder - kValueColumn);
    const std::string w = FormatNumber(static_cast<double>(width)),
                      h = FormatNumber(static_cast<double>(height));
    for (const std::string& text : {w + "*" + h, Trim(w) + " * " + Trim(h)})
        if (text.size() <= room) return text;
    return Trim(w) + "*" + Trim(h);
}

// A size in its two fields: the byte count ("######", then the box's "bytes") and the
// size in kilobytes ("###.#", then " Kb"). Each figure stays inside its field: a count
// of more digits than the field has shows as asterisks, and a size of 1,000 Kb or
// more is given in the unit that keeps it to the field, the unit written over "Kb".
void PrintSize(Machine& m, int row, std::int64_t bytes) {
    constexpr std::string_view kCount = "######", kKb = "###.#";
    std::string count = FormatUsing(kCount, static_cast<double>(bytes));
    if (count.size() > kCount.size()) count.assign(kCount.size(), '*');
    PrintField(m, row, kValueColumn, count, kKbColumn - 1);
    constexpr const char* kUnits[] = {"Kb", "Mb", "Gb", "Tb", "Pb", "Eb"};
    double value = static_cast<double>(bytes) / 1024.0;
    std::size_t unit = 0;
    while (FormatUsing(kKb, value).size() > kKb.size() && unit + 1 < std::size(kUnits)) {
        value /= 1024.0;
        ++unit;
    }
    PrintField(m, row, kKbColumn, FormatUsing(kKb, value) + " " + kUnits[unit]);
}

}  // namespace

void ShowFileInfo(Session& s) {
    Machine& m = s.machine;
    SetColour(m, 14, 11);
    DrawDialogBox(m, kTop, kLeft, kInner, kBoxLines);

    // The header, and the file's real size for "Packed". A file too short to hold the
    // header has no fields to show: they stay blank, its sizes are its own. A file the
    // listed type's reader refuses and whose contents are another type's ("a PNG file
    // named .bmp") shows that type's header, as the reader's refusal names it, rather
    // than its bytes read as the listed type's fields.
    const ImageFormat& listed = Listed(s.browser);
    const ImageFile f = ReadImageFile(m, s.browser.currentName, kImageReadLimit, true);
    const ImageFormat* other = listed.decode != nullptr && !listed.decode(f.bytes).accepted()
                                   ? MarkedAsOther(listed, f.bytes)
                                   : nullptr;
    const ImageFormat& format = other != nullptr ? *other : listed;
    const bool whole = format.headerFields != nullptr && f.bytes.size() >= format.headerCells;
    const HeaderFields fields = whole ? format.headerFields(f.bytes) : HeaderFields{};
    StoreHeaderCells(s.image, f.bytes, listed.headerCells);
    StoreHeaderFields(s.image, fields);
    // The box shows the sizes in 64 bits; the store's fields keep them clamped to 32.
    const std::int64_t packed = f.size;
    const std::int64_t unpacked = fields.width * fields.height;
    s.image.packedSize = SaturatedSize(packed);
    s.image.unpackedSize = SaturatedSize(unpacked);

    SetColour(m, 15, 11);
    PrintField(m, 8, kNameColumn, NameField(s.browser.currentName));
    if (whole) {
        PrintField(m, 9, kValueColumn, DimensionsField(fields.width, fields.height));
        PrintField(m, 10, kValueColumn, FormatNumber(s.image.bitsPerPixel));
        double colours = 0;
        if (ColoursShown(s.image, colours)) PrintField(m, 11, kValueColumn, FormatNumber(colours));
    }
    PrintSize(m, 12, packed);
    PrintSize(m, 13, unpacked);

    WaitForKey(m);
}

}  // namespace zv
