#pragma once
// What a reader makes of a file before anything goes into the store: the header
// fields it found and, when the file is accepted, the whole picture. The store is
// changed only from a finished decode, so a refused or damaged file never leaves a
// half-read palette or half-read rows behind.
#include <cstdint>
#include <optional>
#include <vector>

#include "image/codecs/palette6.h"

namespace zv {

// The width, height and depth as the header gives them (height without the sign a
// top-down BMP stores), before any check.
struct HeaderFields {
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitsPerPixel = 0;
};

// Why a file was refused; the user sees "Unsupported File Format" for all of them.
enum class Refusal {
    None,
    SupportRule,      // not 8 bits per pixel, or larger than 320 x 200
    Compression,      // a compression or image type the reader does not decode
    Layout,           // fields that contradict each other or the format
    Truncated,        // the file ends inside its headers or its palette
};

struct DecodedImage {
    int width = 0;
    int height = 0;
    Palette6 palette{};
    // width * height palette entries, row 0 on top, left to right.
    std::vector<std::uint8_t> pixels;
    int colourMode = 1;        // 1: needs the 256-colour mode
    bool storedBottomFirst = false;  // the file's row order, in which rows are handed to the store
};

struct DecodeResult {
    HeaderFields fields;
    Refusal refusal = Refusal::None;
    std::optional<DecodedImage> image;  // set exactly when refusal is None
    bool accepted() const { return refusal == Refusal::None; }
};

// Rows of pixels that a file ends before are filled with this value, the same blank
// that fills a row beyond the image's width.
inline constexpr std::uint8_t kMissingPixel = 32;

// The support rule shared by every BMP and TGA reader: 8 bits per pixel and at most
// 320 x 200 (zero passes both bounds).
inline bool PassesSupportRule(const HeaderFields& f) {
    return f.bitsPerPixel == 8 && f.width >= 0 && f.width <= 320 && f.height >= 0 && f.height <= 200;
}

}  // namespace zv
