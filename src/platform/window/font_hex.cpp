// SPDX-License-Identifier: MIT
#include "platform/window/font_hex.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "platform/cp437.h"

namespace zv {
namespace {

// Turns the text of a .hex font into a table of glyphs indexed by code page 437 byte. LoadHexFont
// reads the whole file and hands it to ParseHexFont, which splits it into lines and uses CodePoint
// and ParseBits to decode the two sides of the colon. A line that fails either step is passed over
// rather than ending the parse, so gaps show up only in the present flags. MissingScreenGlyphs
// then checks those flags, and one missing required glyph makes the load fail.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The code point before the colon, or -1.
long CodePoint(std::string_view field) {
    // Six hex digits reach at most 0xFFFFFF, so the sum below cannot overflow even a 32-bit long.
    if (field.empty() || field.size() > 6) return -1;
    long value = 0;
    for (char c : field) {
        const int d = HexDigit(c);
        if (d < 0) return -1;
        value = value * 16 + d;
    }
    return value;
}

bool ParseBits(std::string_view bits, std::array<std::uint8_t, kGlyphHeight>& rows) {
    // Two digits per row make 32; the 64 digits of a 16-pixel-wide glyph are refused here.
    if (bits.size() != 2 * kGlyphHeight) return false;
    for (int r = 0; r < kGlyphHeight; ++r) {
        const int hi = HexDigit(bits[static_cast<std::size_t>(2 * r)]);
        const int lo = HexDigit(bits[static_cast<std::size_t>(2 * r + 1)]);
        if (hi < 0 || lo < 0) return false;
        rows[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return true;
}

}  // namespace

Font8x16 ParseHexFont(std::string_view text) {
    // Which code-page-437 bytes each code point serves (blank serves 0, 32 and 255).
    std::unordered_multimap<char32_t, int> wanted;
    for (int b = 0; b < 256; ++b) wanted.emplace(Cp437ToUnicode(static_cast<std::uint8_t>(b)), b);

    Font8x16 font;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // After a last line without a newline this passes text.size(), which ends the loop.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const long cp = CodePoint(line.substr(0, colon));
        if (cp < 0) continue;
        auto [first, last] = wanted.equal_range(static_cast<char32_t>(cp));
        if (first == last) continue;
        std::array<std::uint8_t, kGlyphHeight> rows{};
        // The bits go into a local array first, so a malformed line leaves an earlier good glyph
        // for the same code point intact; a later good one replaces it.
        if (!ParseBits(line.substr(colon + 1), rows)) continue;
        for (auto it = first; it != last; ++it) {
            font.glyphs[static_cast<std::size_t>(it->second)] = rows;
            font.present[static_cast<std::size_t>(it->second)] = true;
        }
    }
    return font;
}

std::string MissingScreenGlyphs(const Font8x16& font) {
    std::string missing;
    if (!font.present[16]) missing.push_back('\x10');
    for (int b = 179; b <= 218; ++b)
        if (!font.present[static_cast<std::size_t>(b)]) missing.push_back(static_cast<char>(b));
    return missing;
}

std::optional<Font8x16> LoadHexFont(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Font8x16> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("the font " + path.string() + " cannot be read (Debian's unifont package has it)");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Font8x16 font = ParseHexFont(text);
    const std::string missing = MissingScreenGlyphs(font);
    if (!missing.empty()) {
        std::string codes;
        // Where char is signed, byte 179 would print as -77 without the cast to unsigned char.
        for (char c : missing)
            codes += (codes.empty() ? "" : ", ") + std::to_string(static_cast<unsigned char>(c));
        return fail("the font " + path.string() + " lacks the 8 x 16 glyphs of code page 437 " + codes);
    }
    return font;
}

}  // namespace zv
