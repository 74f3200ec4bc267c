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
inline const std::string Up = ExtendedKey('H');
inline const std::string Down = ExtendedKey('P');
inline const std::string Left = ExtendedKey('K');
inline const std::string Right = ExtendedKey('M');
inline const std::string PgUp = ExtendedKey('I');
inline const std::string PgDn = ExtendedKey('Q');
inline const std::string F1 = ExtendedKey(';');
inline const std::string F2 = ExtendedKey('<');
inline const std::string F3 = ExtendedKey('=');
inline const std::string F4 = ExtendedKey('>');
inline const std::string F5 = ExtendedKey('?');
inline const std::string F6 = ExtendedKey('@');
inline const std::string F7 = ExtendedKey('A');
inline const std::string F8 = ExtendedKey('B');
}  // namespace key

}  // namespace zv
