// SPDX-License-Identifier: MIT
#include "image/codecs/palette_export.h"

#include <cstdio>
#include <string>

#include "records/image_store.h"

namespace zv {

// Turns the store's 256 palette entries into the bytes of a palette file, in a format that can
// first be looked up by its exact lower-case name. The two text formats are gathered in a string
// and copied to bytes at the end; the two binary ones fill the byte vector and return from inside
// the switch.
std::optional<PaletteFileFormat> PaletteFileFormatNamed(std::string_view name) {
    if (name == "gpl") return PaletteFileFormat::Gpl;
    if (name == "jasc") return PaletteFileFormat::Jasc;
    if (name == "act") return PaletteFileFormat::Act;
    if (name == "raw") return PaletteFileFormat::Raw;
    return std::nullopt;
}

std::vector<std::uint8_t> ExportPalette(const ImageStore& s, PaletteFileFormat format,
                                        std::string_view title) {
    std::string text;
    std::vector<std::uint8_t> bytes;
    char line[64];
    switch (format) {
        case PaletteFileFormat::Gpl:
            // A title is one line: nothing in it may end the line early.
            text = "GIMP Palette\nName: ";
            for (char c : title) text += (c == '\n' || c == '\r') ? ' ' : c;
            text += "\nColumns: 16\n#\n";
            for (std::size_t i = 0; i < 256; ++i) {
                const PaletteEntry& e = s.paletteBytes[i];
                // The longest line, for entry 255 with all components 255, takes 22 characters
                // with its tab and line end, so it fits the buffer.
                std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %zu\n", e.red, e.green, e.blue, i);
                text += line;
            }
            break;
        case PaletteFileFormat::Jasc:
            // The format's lines end in CR LF, as the programs that wrote it first did.
            text = "JASC-PAL\r\n0100\r\n256\r\n";
            for (const PaletteEntry& e : s.paletteBytes) {
                std::snprintf(line, sizeof line, "%d %d %d\r\n", e.red, e.green, e.blue);
                text += line;
            }
            break;
        case PaletteFileFormat::Act:
            for (const PaletteEntry& e : s.paletteBytes) bytes.insert(bytes.end(), {e.red, e.green, e.blue});
            return bytes;
        case PaletteFileFormat::Raw:
            // Components 3, 2 and 1 are red, green and blue. The store keeps one array per
            // component, so the inner loop gathers each entry's three bytes together.
            for (std::size_t i = 0; i < 256; ++i)
                for (int c : {3, 2, 1})
                    bytes.push_back(static_cast<std::uint8_t>(s.paletteRgb[static_cast<std::size_t>(c)][i]));
            return bytes;
    }
    return {text.begin(), text.end()};
}

}  // namespace zv
