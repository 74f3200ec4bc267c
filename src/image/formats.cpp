// SPDX-License-Identifier: MIT
#include "image/formats.h"

#include <string>

#include "image/codecs/bmp_format.h"
#include "image/codecs/gif_format.h"
#include "image/codecs/pcx_format.h"
#include "image/codecs/png_format.h"
#include "image/codecs/tga_format.h"
#include "image/picture_file.h"
#include "image/snapshot.h"
#include "platform/file_names.h"
#include "platform/vga_modes.h"
#include "records/session.h"

namespace zv {
namespace {

// A constant table holds one row for each image type, and the functions below it answer questions
// from those rows: which row a type code names, which rows a menu offers, and what a file's first
// bytes say it is. Loading, saving and decoding go through the function pointers of the row found,
// so no function here branches on a particular type. A row with its own load or save has it called
// first; otherwise its decoder or written layout is used. The lookups hand out pointers and
// references into the table itself, not copies.
HeaderFields BmpHeaderFields(Bytes header) {
    return ParseBmpHeader(HeaderCells<bmp::kHeaderCells>(header)).fields;
}
HeaderFields TgaHeaderFields(Bytes header) {
    return ParseTgaHeader(HeaderCells<tga::kHeaderSize>(header)).fields;
}

// A BMP (and a PNG or GIF) is always read for the 256-colour mode; it knows no other
// colour mode.
int BmpViewMode(int colourMode) { return colourMode == 1 ? ModeForColourMode(1) : 0; }
int NoViewMode(int) { return 0; }

// The size is tested first, so an empty or one-byte file is simply no BMP and neither index reads
// past the end.
bool IsBmpMark(Bytes file) { return file.size() >= 2 && file[0] == 'B' && file[1] == 'M'; }

bool LoadNothing(Session&) { return false; }
void SaveNothing(Session&) {}

// Adding a type: its row below the others (the menus grow downward), over its codec.
const ImageFormat kFormats[] = {
    {.type = "BMP",
     .menuText = "BMP - Bitmap",
     .extension = "bmp",
     .decode = DecodeBmp,
     .headerFields = BmpHeaderFields,
     .headerCells = bmp::kHeaderCells,
     .recognises = IsBmpMark,
     .written = kBmpLayout,
     .keepsSizes = true,
     .colourModeBeforeDecode = 1,
     .viewMode = BmpViewMode,
     .readable = true,
     .writable = true,
     .listed = true,
     .taggable = true},
    {.type = "TGA",
     .menuText = "TGA - Targa",
     .extension = "tga",
     .decode = DecodeTga,
     .headerFields = TgaHeaderFields,
     .headerCells = tga::kHeaderSize,
     .written = kTgaLayout,
     .colourModeBeforeDecode = 0,
     .viewMode = ModeForColourMode,
     .readable = true,
     .writable = true,
     .listed = true,
     .taggable = true},
    // A snapshot is put back on the screen by its own view, in the mode of its colour
    // mode, so the picture views leave the mode alone for it.
    {.type = "BSV",
     .menuText = "BSV - BSave",
     .extension = "bsv",
     .load = LoadBsv,
     .save = SaveBsv,
     .viewMode = NoViewMode,
     .snapshot = true,
     .readable = true,
     .writable = true,
     .listed = true},
    {.type = "PNG",
     .menuText = "PNG - Network Graphics",
     .extension = "png",
     .decode = DecodePng,
     .headerFields = PngHeaderFields,
     .headerCells = png::kHeaderCells,
     .recognises = IsPngSignature,
     .written = kPngLayout,
     .keepsSizes = true,
     .viewMode = BmpViewMode,
     .readable = true,
     .writable = true,
     .listed = true,
     .taggable = true},
    {.type = "GIF",
     .menuText = "GIF - Graphics Interchange",
     .extension = "gif",
     .decode = DecodeGif,
     .headerFields = GifHeaderFields,
     .headerCells = gif::kHeaderCells,
     .recognises = IsGifSignature,
     .written = kGifLayout,
     .keepsSizes = true,
     .viewMode = BmpViewMode,
     .readable = true,
     .writable = true,
     .listed = true,
     .taggable = true},
    {.type = "PCX",
     .menuText = "PCX - Paintbrush",
     .extension = "pcx",
     .decode = DecodePcx,
     .headerFields = PcxHeaderFields,
     .headerCells = pcx::kHeaderSize,
     .recognises = IsPcxMark,
     .written = kPcxLayout,
     .keepsSizes = true,
     .viewMode = BmpViewMode,
     .readable = true,
     .writable = true,
     .listed = true,
     .taggable = true},
};

// This row stands outside kFormats so that the menus, the mark search and TypeOfName never meet
// it. Its load and save are the ones LoadAs and SaveAs try first, so an unknown type code gives a
// refused load and writes nothing.
const ImageFormat kNoFormat = {.type = "",
                               .menuText = "",
                               .extension = "",
                               .load = LoadNothing,
                               .save = SaveNothing,
                               .viewMode = NoViewMode};

}  // namespace

std::span<const ImageFormat> ImageFormats() { return kFormats; }

std::vector<const ImageFormat*> ListedFormats() {
    std::vector<const ImageFormat*> rows;
    for (const ImageFormat& f : kFormats)
        if (f.listed) rows.push_back(&f);
    return rows;
}

std::vector<const ImageFormat*> WritableFormats() {
    std::vector<const ImageFormat*> rows;
    for (const ImageFormat& f : kFormats)
        if (f.writable) rows.push_back(&f);
    return rows;
}

// The views point at the table's menuText literals, not into the list passed in, so they stay
// valid after that list is gone.
std::vector<std::string_view> MenuTexts(const std::vector<const ImageFormat*>& formats) {
    std::vector<std::string_view> texts;
    for (const ImageFormat* f : formats) texts.emplace_back(f->menuText);
    return texts;
}

const ImageFormat& FormatOf(std::string_view type) {
    for (const ImageFormat& f : kFormats) {
        // This compares the text exactly, letter case included: "BMP" finds its row, while "bmp"
        // falls through to kNoFormat.
        if (type == f.type) return f;
    }
    return kNoFormat;
}

const ImageFormat& Listed(const BrowserState& b) { return FormatOf(b.fileType); }

const ImageFormat* MarkedAsOther(const ImageFormat& format, Bytes file) {
    for (const ImageFormat& other : kFormats) {
        // The type's own row is skipped by address, so `format` must be a row of the table; a copy
        // of one could match itself. If two marks fitted a file, the earlier row would win.
        if (&other != &format && other.recognises != nullptr && other.recognises(file)) return &other;
    }
    return nullptr;
}

// The row must have a decoder, which is called without a null check; BSV and kNoFormat have none.
// Marks are looked at only after a refusal, so a file that decodes is never turned away for
// resembling another type.
DecodeResult DecodeAs(const ImageFormat& format, Bytes file) {
    DecodeResult r = format.decode(file);
    if (r.accepted()) return r;
    if (const ImageFormat* other = MarkedAsOther(format, file)) {
        // A file with the right mark but cut off inside that type's header is still named for what
        // it is, with default fields.
        const HeaderFields fields = other->headerFields != nullptr && file.size() >= other->headerCells
                                        ? other->headerFields(file)
                                        : HeaderFields{};
        return Refused(fields, Refusal::Layout,
                       std::string("a ") + other->type + " file named ." + format.extension);
    }
    return r;
}

// False covers both a refused file and a row with no way to read one.
bool LoadAs(Session& s, const ImageFormat& format) {
    if (format.load != nullptr) return format.load(s);
    return format.readable && format.decode != nullptr && LoadPicture(s, format);
}

// A row with neither its own save nor a writable layout does nothing, and the caller is not told.
void SaveAs(Session& s, const ImageFormat& format) {
    if (format.save != nullptr)
        format.save(s);
    else if (format.writable && format.written.header != nullptr)
        SavePicture(s, format);
}

bool LoadListed(Session& s) { return LoadAs(s, Listed(s.browser)); }

std::string TypeOfName(std::string_view name) {
    // The last dot counts, so "a.tga.bmp" is a BMP. A name ending in a dot leaves an empty
    // extension, which no row has.
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return "";
    for (const ImageFormat& format : kFormats) {
        if (format.readable && EqualIgnoringCase(name.substr(dot + 1), format.extension)) return format.type;
    }
    return "";
}

}  // namespace zv
