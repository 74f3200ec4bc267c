// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_keys.h"

#include <curses.h>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace zv {

namespace {

const ExtraKey kExtraKeys[] = {
    // Cursor keys in both cursor-key modes.
    {"\x1b[A", KEY_UP},
    {"\x1b[B", KEY_DOWN},
    {"\x1b[C", KEY_RIGHT},
    {"\x1b[D", KEY_LEFT},
    {"\x1bOA", KEY_UP},
    {"\x1bOB", KEY_DOWN},
    {"\x1bOC", KEY_RIGHT},
    {"\x1bOD", KEY_LEFT},
    // Home and End: xterm, VT220 (tmux), rxvt.
    {"\x1b[H", KEY_HOME},
    {"\x1b[F", KEY_END},
    {"\x1bOH", KEY_HOME},
    {"\x1bOF", KEY_END},
    {"\x1b[1~", KEY_HOME},
    {"\x1b[4~", KEY_END},
    {"\x1b[7~", KEY_HOME},
    {"\x1b[8~", KEY_END},
    {"\x1b[2~", KEY_IC},
    {"\x1b[3~", KEY_DC},
    {"\x1b[5~", KEY_PPAGE},
    {"\x1b[6~", KEY_NPAGE},
    // F1-F4: xterm (SS3), VT220 and rxvt (CSI n ~), Linux console (CSI [ letter).
    {"\x1bOP", KEY_F(1)},
    {"\x1bOQ", KEY_F(2)},
    {"\x1bOR", KEY_F(3)},
    {"\x1bOS", KEY_F(4)},
    {"\x1b[11~", KEY_F(1)},
    {"\x1b[12~", KEY_F(2)},
    {"\x1b[13~", KEY_F(3)},
    {"\x1b[14~", KEY_F(4)},
    {"\x1b[[A", KEY_F(1)},
    {"\x1b[[B", KEY_F(2)},
    {"\x1b[[C", KEY_F(3)},
    {"\x1b[[D", KEY_F(4)},
    {"\x1b[[E", KEY_F(5)},
    // F5-F12, the same in all of them.
    {"\x1b[15~", KEY_F(5)},
    {"\x1b[17~", KEY_F(6)},
    {"\x1b[18~", KEY_F(7)},
    {"\x1b[19~", KEY_F(8)},
    {"\x1b[20~", KEY_F(9)},
    {"\x1b[21~", KEY_F(10)},
    {"\x1b[23~", KEY_F(11)},
    {"\x1b[24~", KEY_F(12)},
    // Enter on the numeric keypad in application mode; Shift-Tab.
    {"\x1bOM", KEY_ENTER},
    {"\x1b[Z", KEY_BTAB},
};

}  // namespace

std::span<const ExtraKey> ExtraKeys() { return kExtraKeys; }

void DefineExtraKeys() {
    for (const ExtraKey& k : kExtraKeys)
        if (key_defined(k.sequence) == 0) define_key(k.sequence, k.code);
}

std::string KeyFromCode(int code) {
    if (code >= KEY_F(1) && code <= KEY_F(key::kFunctionKeys)) return key::FunctionKey(code - KEY_F0);
    switch (code) {
        case KEY_UP:
            return key::Up;
        case KEY_DOWN:
            return key::Down;
        case KEY_LEFT:
            return key::Left;
        case KEY_RIGHT:
            return key::Right;
        case KEY_PPAGE:
        case KEY_A3:
            return key::PgUp;
        case KEY_NPAGE:
        case KEY_C3:
            return key::PgDn;
        // VT220-style descriptions call the keys above the arrows Find and Select; on a
        // PC keyboard those places hold Home and End.
        case KEY_HOME:
        case KEY_A1:
        case KEY_FIND:
            return key::Home;
        case KEY_END:
        case KEY_C1:
        case KEY_SELECT:
            return key::End;
        case KEY_B2:
            return key::Centre;
        case KEY_IC:
            return key::Insert;
        case KEY_DC:
            return key::Delete;
        case KEY_BTAB:
            return key::ShiftTab;
        case KEY_ENTER:
            return key::Enter;
        case KEY_BACKSPACE:
            return "\b";
        default:
            return "";
    }
}

std::string KeyFromCharacter(char32_t ch) {
    if (ch == U'\n') return key::Enter;
    if (ch == 127) return "\b";
    if (ch < 32) return std::string(1, static_cast<char>(ch));
    std::string utf8;
    AppendUtf8(utf8, ch);
    std::string byte = Utf8ToCp437(utf8);
    // Characters that code page 437 lacks come back as "?"; they are no key here.
    if (byte == "?" && ch != U'?') return "";
    return byte;
}

}  // namespace zv
