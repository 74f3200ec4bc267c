// SPDX-License-Identifier: MIT
#pragma once
// Code page 437, the character set of the text screen, and its Unicode glyphs.
// Every displayed cell goes through this table, so no byte of the screen model ever
// reaches a terminal raw: control codes 0-31 and 127 have their glyphs too.
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// The Unicode glyph of a code-page-437 byte (0 and 255 are shown as blanks).
char32_t Cp437ToUnicode(std::uint8_t ch);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// Code-page-437 bytes as UTF-8 text.
std::string Cp437ToUtf8(std::string_view bytes);

// UTF-8 text (a file name, say) as code-page-437 bytes for the text screen: every
// character that code page 437 has becomes its byte, every other character and every
// byte that is not valid UTF-8 becomes "?". Control characters become "?" as well,
// so a name can never move the cursor or colour the screen.
std::string Utf8ToCp437(std::string_view text);

}  // namespace zv
