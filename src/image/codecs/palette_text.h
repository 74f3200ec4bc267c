// SPDX-License-Identifier: MIT
#pragma once
// The palette file of a snapshot (.pal), parsed from its bytes: text items separated
// by commas or line ends (CR LF, CR or LF), blanks before an item and empty lines
// skipped, blanks after it dropped, an item in double quotes holding commas. The first
// item is the colour mode (0 or 1), then blue, green and red (0-63) of each of the
// 256 entries; what follows the last entry is not looked at. Numbers are rounded to
// whole ones, halves to even.
//
// Bounded: a palette file as this program writes it is 257 short lines, so a file
// longer than kPaletteFileLimit, or a line longer than kPaletteLineLimit, is damaged,
// and costs no more than reading that much.
#include <cstddef>
#include <optional>

#include "colour/palette.h"
#include "image/codecs/byte_view.h"

namespace zv {

inline constexpr std::size_t kPaletteLineLimit = 64;
inline constexpr std::size_t kPaletteFileLimit = 257 * kPaletteLineLimit;

struct PaletteText {
    int colourMode = 0;
    Palette6 palette{};
};

struct PaletteTextResult {
    std::optional<PaletteText> text;  // none: the file is damaged
    int line = 0;                     // where it is damaged, from 1; 0 for the file as a whole
};

PaletteTextResult ParsePaletteText(Bytes file);

}  // namespace zv
