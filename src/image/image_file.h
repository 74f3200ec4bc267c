// SPDX-License-Identifier: MIT
#pragma once
// The edges of the BMP and TGA readers: reading a file into memory, putting a
// decode's header fields and picture into the store (with the progress figure),
// and the refusal the user sees.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/codecs/byte_view.h"
#include "image/codecs/decoded_image.h"

namespace zv {

struct Machine;
struct Session;
struct ImageStore;

// The most of a file the readers take in. An accepted image needs far less: a
// 320 x 200 picture is 64,000 bytes, at most twice that run-length encoded, after
// at most 1,162 bytes of BMP headers and palette, or after a TGA identification
// field and colour map of up to 262,413 bytes (65,535 entries of 4 bytes); a PNG or
// GIF of 320 x 200 stays far below it too (at worst about 1.5 times its pixels, for
// GIF codes of 12 bits a byte). Bytes past the limit are treated as missing.
inline constexpr std::size_t kImageReadLimit = 512 * 1024;

struct ImageFile {
    std::vector<std::uint8_t> bytes;  // the file's first bytes, up to the limit
    std::int64_t size = 0;            // the whole file's size on disk
};

// Reads the named file (up to `limit` bytes) and closes it. A missing file is the
// file service's failure; no file is ever created. A listed name is read by exactly
// that name (`listed`), a name made from it (a snapshot's palette) as names resolve.
ImageFile ReadImageFile(Machine& m, std::string_view name, std::size_t limit = kImageReadLimit,
                        bool listed = false);

// Header cells 1 to `count` from the file's first bytes; 32 where the file is shorter.
void StoreHeaderCells(ImageStore& s, Bytes file, std::size_t count);
// width, height and bitsPerPixel from the header, then the colour count rule.
void StoreHeaderFields(ImageStore& s, const HeaderFields& f);
// a * b clamped to the range of a 32-bit size field.
std::int32_t SaturatedSize(std::int64_t value);
std::int32_t SaturatedProduct(std::int64_t a, std::int64_t b);

// Puts an accepted picture into the store: all 256 palette entries, rows 0 to
// height - 1 in the order the file stores them (a progress figure after each),
// and the colour mode. Rows from height on keep what they held.
void StorePicture(Session& s, const DecodedImage& img);

// The start of a load: "Loading <name>" on the status line, then the file read.
ImageFile ReadForLoad(Session& s);

// The end of a load: the header cells (1 to `headerCells`) and fields of the decode,
// then the picture when the decode accepted the file, else the refusal and its key
// wait. True when the picture was stored.
bool KeepDecode(Session& s, const ImageFile& f, const DecodeResult& r, std::size_t headerCells);

inline constexpr const char* kUnsupportedMessage = "Unsupported File Format";
// The reason a snapshot whose file holds fewer bytes than its grab is not converted.
inline constexpr const char* kSnapshotCutShort = "snapshot is cut short";

// "Unsupported File Format", then ": " and the reason when one is known.
std::string UnsupportedText(std::string_view reason);

// That text on the status line, then a wait for any key (the key is not kept as a
// command, only as messageKey).
void ShowUnsupported(Session& s, std::string_view reason = {});
// The same for a refusal's whole text (UnsupportedText), as a worker of a batch
// found it.
void ShowRefusal(Session& s, const std::string& refusalText);

}  // namespace zv
