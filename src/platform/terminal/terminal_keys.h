// SPDX-License-Identifier: MIT
#pragma once
// From what the terminal library decodes to the key strings PollKey returns:
// one character for an ordinary key (Enter 13, Esc 27, Backspace 8), character 0 and
// the scan code for an extended key (see keys.h).
#include <span>
#include <string>

namespace zv {

// A function key code of the terminal library (KEY_UP, KEY_F(3), KEY_ENTER, ...).
// "" for codes that mean nothing here (KEY_RESIZE, mouse, unknown keys).
std::string KeyFromCode(int code);

// A character read from the terminal (already decoded from UTF-8). Control characters
// keep their codes, line feed counts as Enter, DEL as Backspace; other characters
// become their code-page-437 byte (typed letters such as e-acute included), or ""
// when code page 437 has none.
std::string KeyFromCharacter(char32_t ch);

// Byte sequences that terminals send for keys which their own terminfo entry may
// not list: the terminal under tmux with an xterm type, the Linux console, rxvt and
// the VT220 family. Each is given to the terminal library when it is not already bound.
struct ExtraKey {
    const char* sequence;
    int code;  // a terminal library key code
};
std::span<const ExtraKey> ExtraKeys();

// Binds every sequence of ExtraKeys() that the terminal library does not decode yet.
// Needs a started screen.
void DefineExtraKeys();

}  // namespace zv
