// SPDX-License-Identifier: MIT
#pragma once
// A picture's palette as the palette files other programs read: a GIMP palette
// (text), a JASC-PAL (text), an Adobe colour table (768 bytes, red green blue) or
// the raw VGA dump of the DOS programs (768 bytes of 6-bit components, red green
// blue). The first three hold the 8-bit components the store keeps; the VGA dump the
// adapter's values.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zv {

struct ImageStore;

enum class PaletteFileFormat { Gpl, Jasc, Act, Raw };

// The format named "gpl", "jasc", "act" or "raw"; nothing for another name.
std::optional<PaletteFileFormat> PaletteFileFormatNamed(std::string_view name);

// The file of all 256 entries; `title` names a GIMP palette.
std::vector<std::uint8_t> ExportPalette(const ImageStore& s, PaletteFileFormat format,
                                        std::string_view title);

}  // namespace zv
