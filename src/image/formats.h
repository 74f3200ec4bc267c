// SPDX-License-Identifier: MIT
#pragma once
// The one table of the image file types Zorvane lists, reads and writes. Every
// command and dialog that depends on a file's type reads its row here; a new type is
// a new row over its codec.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/codecs/byte_view.h"
#include "image/codecs/decoded_image.h"
#include "image/codecs/written_image.h"

namespace zv {

struct BrowserState;
struct Session;

struct ImageFormat {
    const char* type;       // the type code fileType and saveType hold: "BMP"
    const char* menuText;   // the item of the file-type menus: "BMP - Bitmap"
    const char* extension;  // of the type's files, without the dot; listed in any letter case
    // The header probe: the decoder the reader uses, over the file's first bytes, and
    // the header alone for the information box. Null for a type without a header to
    // probe, whose files are never shown by the picture views nor described by F2.
    DecodeResult (*decode)(Bytes file) = nullptr;
    HeaderFields (*headerFields)(Bytes header) = nullptr;
    std::size_t headerCells = 0;  // header bytes the store keeps (and F2 reads)
    // Whether a file's first bytes are this type's mark ("BM", the PNG signature), so
    // that a file another type's reader refuses can be named for what it is. Null for
    // a type without one (TGA).
    bool (*recognises)(Bytes file) = nullptr;
    // The file the writer writes from the store (image/picture_file.h); a codec that
    // builds its file whole gives it as the header: `.written = {.header = BuildXFile}`.
    FileLayout written{};
    // The reader sets packedSize and unpackedSize from the file, and the writer
    // packedSize from what it wrote (and an unknown depth to 8).
    bool keepsSizes = false;
    // The colour mode the reader sets before it decodes; a refused file leaves it.
    int colourModeBeforeDecode = 1;
    // A type of its own reader and writer (the snapshot) names them; the others are
    // read by their decoder and written in their layout.
    bool (*load)(Session& s) = nullptr;  // currentName into the store; false when refused
    void (*save)(Session& s) = nullptr;  // the store beside currentName, as <base>.<extension>
    // The graphics mode a picture of this type with a colour mode is drawn in by the
    // full view, the preview and the quick view; 0 leaves the mode as it is.
    int (*viewMode)(int colourMode);
    // The picture travels as a screen grab: it is read into the grab buffer and put
    // back by the snapshot view, and written from what the graphics screen shows.
    bool snapshot = false;
    bool readable = false;  // files of the type can be read into the store
    bool writable = false;  // offered in "Save File Type", a target of `convert --to`
    bool listed = false;    // offered in the "File Type" dialog
    bool taggable = false;  // files of its list can be tagged for a batch conversion
};

// Every type, in the order of the file-type menus.
std::span<const ImageFormat> ImageFormats();
// The rows of the "File Type" menu (listed) and of the "Save File Type" menu
// (writable), in order; a menu's row n is item n - 1 of its list.
std::vector<const ImageFormat*> ListedFormats();
std::vector<const ImageFormat*> WritableFormats();
// The menu texts of such a list, in the same order.
std::vector<std::string_view> MenuTexts(const std::vector<const ImageFormat*>& formats);

// The row of a type code. A code no row has gets a row that probes, reads and
// writes nothing and cannot be tagged.
const ImageFormat& FormatOf(std::string_view type);
// The row of the type being listed (fileType).
const ImageFormat& Listed(const BrowserState& b);

// The type's decode of a file. A refused file whose first bytes are another type's
// mark is refused as that type named by this one's extension ("a PNG file named
// .bmp"), with that type's header fields.
DecodeResult DecodeAs(const ImageFormat& format, Bytes file);
// The other type whose mark begins a file, for a file this type's decoder refused;
// null when no other type's mark is there.
const ImageFormat* MarkedAsOther(const ImageFormat& format, Bytes file);

// The reader of a type fills the store from currentName; false when it refused the file.
bool LoadAs(Session& s, const ImageFormat& format);
// The writer of a type writes the store beside currentName, as <base>.<extension>.
void SaveAs(Session& s, const ImageFormat& format);
// The reader of the listed type.
bool LoadListed(Session& s);

// The type code a file name's extension stands for, in any letter case, as the
// browser lists the files of each type; "" for any other name.
std::string TypeOfName(std::string_view name);

}  // namespace zv
