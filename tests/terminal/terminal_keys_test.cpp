// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace zv {
namespace {

// Checks that what curses reports, a function key code or a typed character, becomes the key
// string the rest of the program compares with. Codes and characters go through separate
// functions, and in both an empty string means there is no key to deliver. The last test turns to
// output and checks the width of the glyph for every code page 437 byte.
TEST(TerminalKeys, FunctionKeyCodesBecomeExtendedKeys) {
    struct Case {
        int code;
        std::string key;
    };
    // KEY_A3 and KEY_C3 are the keypad's upper and lower right keys, which some terminals report
    // for the paging keys. KEY_RESIZE and KEY_MOUSE are events, not keys, hence the empty strings.
    const Case kCases[] = {
        {KEY_UP, key::Up},
        {KEY_DOWN, key::Down},
        {KEY_LEFT, key::Left},
        {KEY_RIGHT, key::Right},
        {KEY_PPAGE, key::PgUp},
        {KEY_NPAGE, key::PgDn},
        {KEY_A3, key::PgUp},
        {KEY_C3, key::PgDn},
        {KEY_F(1), key::F1},
        {KEY_F(2), key::F2},
        {KEY_F(3), key::F3},
        {KEY_F(4), key::F4},
        {KEY_F(5), key::F5},
        {KEY_F(6), key::F6},
        {KEY_F(7), key::F7},
        {KEY_F(8), key::F8},
        {KEY_F(10), ExtendedKey('D')},
        {KEY_F(11), ExtendedKey(static_cast<char>(133))},
        {KEY_F(12), ExtendedKey(static_cast<char>(134))},
        {KEY_HOME, ExtendedKey('G')},
        {KEY_END, ExtendedKey('O')},
        {KEY_DC, ExtendedKey('S')},
        {KEY_ENTER, key::Enter},
        {KEY_BACKSPACE, "\b"},
        {KEY_RESIZE, ""},
        {KEY_MOUSE, ""},
    };
    for (const Case& c : kCases) EXPECT_EQ(KeyFromCode(c.code), c.key) << c.code;
}

TEST(TerminalKeys, CharactersBecomeOneByte) {
    struct Case {
        char32_t ch;
        std::string key;
    };
    // Terminals differ in sending 8 or 127 for Backspace, so both must give the same key.
    const Case kCases[] = {
        {U'\r', key::Enter},
        {U'\n', key::Enter},
        {27, key::Esc},
        {8, "\b"},
        {127, "\b"},
        {9, "\t"},
        {U'y', "y"},
        {U'Y', "Y"},
        {U'?', "?"},
        {U' ', " "},
        {U'\u00E9', "\x82"},  // e-acute, typed on a UTF-8
                              // terminal
        {U'\u20AC', ""},      // the euro sign has no byte in code page 437
    };
    for (const Case& c : kCases) EXPECT_EQ(KeyFromCharacter(c.ch), c.key) << static_cast<unsigned>(c.ch);
}

TEST(TerminalKeys, EveryGlyphTakesOneColumn) {
    // The screen is laid out cell by cell; a glyph two columns wide would shift the
    // rest of its row.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    // wcwidth returns 0 for NUL and -1 for unprintable characters, so even the control bytes must
    // map to visible glyphs or a space.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(b)))), 1) << b;
}

}  // namespace
}  // namespace zv
