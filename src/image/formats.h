#pragma once
// The one table of the image file types Zorvane lists, reads and writes. Every
// command and dialog that depends on a file's type reads its row here; a new type is
// a new row and its codec, reader and writer files.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/codecs/byte_view.h"
#include "image/codecs/decoded_image.h"

namespace zv {

struct BrowserState;
struct Session;

struct ImageFormat {
    const char* type;       // the type code fileType and saveType hold: "BMP"
    const char* menuText;   // the item of the file-type menus: "BMP - Bitmap"
    const char* extension;  // of the type's files, without the dot; listed in any letter case
    // The header probe: the decoder the reader uses, over the file's first bytes, and
    // the header alone for the information box. Null for a type without a header to
    // probe, whose files are never shown by the views nor described by F2.
    DecodeResult (*decode)(Bytes file) = nullptr;
    HeaderFields (*headerFields)(Bytes header) = nullptr;
    std::size_t headerCells = 0;  // header bytes the store keeps (and F2 reads)
    bool (*load)(Session& s);     // currentName into the store; false when refused
    void (*save)(Session& s);     // the store beside currentName, as <base>.<extension>
    // The graphics mode a picture of this type with a colour mode is drawn in by the
    // full view, the preview and the quick view; 0 leaves the mode as it is.
    int (*viewMode)(int colourMode);
    // The picture travels as a screen grab: it is read into the grab buffer and put
    // back by the snapshot view, and written from what the graphics screen shows.
    bool snapshot = false;
    bool taggable = false;  // files of its list can be tagged for a batch conversion
};

// Every type, in the order of the file-type menus.
std::span<const ImageFormat> ImageFormats();
// Their menu texts, in the same order.
std::vector<std::string_view> MenuTexts();

// The row of a type code. A code no row has gets a row that probes, reads and
// writes nothing and cannot be tagged.
const ImageFormat& FormatOf(std::string_view type);
// The row of the type being listed (fileType).
const ImageFormat& Listed(const BrowserState& b);

// The reader of the listed type fills the store; false when it refused the file.
bool LoadListed(Session& s);

// The type code a file name's extension stands for, in any letter case, as the
// browser lists the files of each type; "" for any other name.
std::string TypeOfName(std::string_view name);

}  // namespace zv
