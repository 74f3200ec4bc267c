// SPDX-License-Identifier: MIT
#pragma once
// Key strings as PollKey returns them.
#include <string>

namespace zv {

inline std::string ExtendedKey(char scanCode) { return std::string{'\0', scanCode}; }
inline bool IsExtended(const std::string& key, char scanCode) {
    return key.size() == 2 && key[0] == '\0' && key[1] == scanCode;
}

namespace key {
inline const std::string Enter{"\r"};
inline const std::string Esc{"\x1b"};
inline const std::string Backspace{"\b"};
inline const std::string Up = ExtendedKey('H');
inline const std::string Down = ExtendedKey('P');
inline const std::string Left = ExtendedKey('K');
inline const std::string Right = ExtendedKey('M');
inline const std::string PgUp = ExtendedKey('I');
inline const std::string PgDn = ExtendedKey('Q');
// Keys no command tests, named so that every display reads them the same way.
inline const std::string Home = ExtendedKey('G');
inline const std::string End = ExtendedKey('O');
inline const std::string Insert = ExtendedKey('R');
inline const std::string Delete = ExtendedKey('S');
inline const std::string Centre = ExtendedKey('L');  // the keypad's 5
inline const std::string ShiftTab = ExtendedKey(15);

// F1 to F10 have the scan codes 59 to 68, one after the other; F11 and F12 came
// later and have 133 and 134.
inline constexpr int kFunctionKeys = 12;
inline std::string FunctionKey(int n) {
    if (n >= 1 && n <= 10) return ExtendedKey(static_cast<char>(';' + n - 1));
    if (n >= 11 && n <= kFunctionKeys) return ExtendedKey(static_cast<char>(133 + n - 11));
    return "";
}
// Keyboards without F-keys reach them by a digit (after Esc, or with Alt): 1 is F1,
// and so on up to the highest F-key a digit stands for.
inline constexpr int kDigitFunctionKeys = 8;
inline std::string FunctionKeyOfDigit(int digit) {
    return digit >= '1' && digit < '1' + kDigitFunctionKeys ? FunctionKey(digit - '0') : std::string();
}

inline const std::string F1 = FunctionKey(1);
inline const std::string F2 = FunctionKey(2);
inline const std::string F3 = FunctionKey(3);
inline const std::string F4 = FunctionKey(4);
inline const std::string F5 = FunctionKey(5);
inline const std::string F6 = FunctionKey(6);
inline const std::string F7 = FunctionKey(7);
inline const std::string F8 = FunctionKey(8);
}  // namespace key

// Mouse actions as key strings, for displays that have a pointer: NUL, a kind letter
// ('c' a click, 'd' a double click), then the 1-based text row and column of the cell
// under the pointer as one byte each. The wheel arrives as PgUp and PgDn. What a
// click means (a legend item's key, a name under the cursor) is the browser's to say.
inline constexpr char kMouseClick = 'c';
inline constexpr char kMouseDoubleClick = 'd';

inline std::string MouseKey(char kind, int row, int column) {
    return std::string{'\0', kind, static_cast<char>(row), static_cast<char>(column)};
}

struct MouseAction {
    char kind = 0;  // kMouseClick or kMouseDoubleClick; 0 when the key is no mouse action
    int row = 0;
    int column = 0;
};

inline MouseAction ReadMouseKey(const std::string& key) {
    if (key.size() != 4 || key[0] != '\0' || (key[1] != kMouseClick && key[1] != kMouseDoubleClick))
        return {};
    return {key[1], static_cast<unsigned char>(key[2]), static_cast<unsigned char>(key[3])};
}

}  // namespace zv
