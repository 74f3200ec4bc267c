#include "image/formats.h"

#include "image/bmp_reader.h"
#include "image/bmp_writer.h"
#include "image/codecs/bmp_format.h"
#include "image/codecs/tga_format.h"
#include "image/snapshot.h"
#include "image/tga_reader.h"
#include "image/tga_writer.h"
#include "platform/file_names.h"
#include "platform/vga_modes.h"
#include "records/session.h"

namespace zv {
namespace {

HeaderFields BmpHeaderFields(Bytes header) {
    return ParseBmpHeader(HeaderCells<bmp::kHeaderCells>(header)).fields;
}
HeaderFields TgaHeaderFields(Bytes header) {
    return ParseTgaHeader(HeaderCells<tga::kHeaderSize>(header)).fields;
}

// A BMP is always read for the 256-colour mode; it knows no other colour mode.
int BmpViewMode(int colourMode) { return colourMode == 1 ? ModeForColourMode(1) : 0; }
int NoViewMode(int) { return 0; }

bool LoadNothing(Session&) { return false; }
void SaveNothing(Session&) {}

const ImageFormat kFormats[] = {
    {.type = "BMP",
     .menuText = "BMP - Bitmap",
     .extension = "bmp",
     .decode = DecodeBmp,
     .headerFields = BmpHeaderFields,
     .headerCells = bmp::kHeaderCells,
     .load = LoadBmp,
     .save = SaveBmp,
     .viewMode = BmpViewMode,
     .taggable = true},
    {.type = "TGA",
     .menuText = "TGA - Targa",
     .extension = "tga",
     .decode = DecodeTga,
     .headerFields = TgaHeaderFields,
     .headerCells = tga::kHeaderSize,
     .load = LoadTga,
     .save = SaveTga,
     .viewMode = ModeForColourMode,
     .taggable = true},
    // A snapshot is put back on the screen by its own view, in the mode of its colour
    // mode, so the picture views leave the mode alone for it.
    {.type = "BSV",
     .menuText = "BSV - BSave",
     .extension = "bsv",
     .load = LoadBsv,
     .save = SaveBsv,
     .viewMode = NoViewMode,
     .snapshot = true},
};

const ImageFormat kNoFormat = {.type = "",
                               .menuText = "",
                               .extension = "",
                               .load = LoadNothing,
                               .save = SaveNothing,
                               .viewMode = NoViewMode};

}  // namespace

std::span<const ImageFormat> ImageFormats() { return kFormats; }

std::vector<std::string_view> MenuTexts() {
    std::vector<std::string_view> texts;
    for (const ImageFormat& f : kFormats) texts.emplace_back(f.menuText);
    return texts;
}

const ImageFormat& FormatOf(std::string_view type) {
    for (const ImageFormat& f : kFormats) {
        if (type == f.type) return f;
    }
    return kNoFormat;
}

const ImageFormat& Listed(const BrowserState& b) { return FormatOf(b.fileType); }

bool LoadListed(Session& s) { return Listed(s.browser).load(s); }

std::string TypeOfName(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return "";
    for (const ImageFormat& format : kFormats) {
        if (EqualIgnoringCase(name.substr(dot + 1), format.extension)) return format.type;
    }
    return "";
}

}  // namespace zv
