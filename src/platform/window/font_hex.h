// SPDX-License-Identifier: MIT
#pragma once
// The 8 x 16 bitmap font of the window's text screen, read at run time from a font
// in the .hex format ("CODEPOINT:HEXBITS" per line, 32 hex digits for an 8-pixel-wide
// glyph). Each code-page-437 byte is looked up by its Unicode glyph (platform/cp437.h).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// Where Debian's unifont package puts the font.
inline constexpr const char* kUnifontPath = "/usr/share/unifont/unifont.hex";

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

struct Font8x16 {
    // One byte per pixel row, the leftmost pixel in the high bit; by code-page-437 byte.
    std::array<std::array<std::uint8_t, kGlyphHeight>, 256> glyphs{};
    // Whether the font had the glyph; a missing one is drawn blank.
    std::array<bool, 256> present{};
};

// The glyphs of `text` (the font file's contents). Lines that are not 8 x 16 glyphs
// (wide glyphs, blank or malformed lines) are skipped.
Font8x16 ParseHexFont(std::string_view text);

// The code-page-437 bytes the screens cannot do without: the double-line frame of the
// browser and its dialogs, the other box-drawing characters, and the arrow 16.
// Returns those the font lacks.
std::string MissingScreenGlyphs(const Font8x16& font);

// Reads and checks the font. Without the file, or when it lacks a glyph the screens
// need, returns nothing and says why in *error.
std::optional<Font8x16> LoadHexFont(const std::filesystem::path& path, std::string* error);

}  // namespace zv
