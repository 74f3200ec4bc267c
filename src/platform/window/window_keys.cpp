// SPDX-License-Identifier: MIT
#include "platform/window/window_keys.h"

#include "platform/cp437.h"
#include "platform/keys.h"

namespace zv {
namespace {

// Turns SDL key presses and typed text into key strings and queues them. KeyFromKeyDown answers
// for keys that type nothing and returns "" for the rest, which KeyFromText then makes from the
// composed text. KeyQueue keeps the order of the keys and holds one Esc back until the next key or
// the delay settles what it means.
bool Alt(Uint16 mod) { return (mod & KMOD_ALT) != 0; }

// The keypad's navigation keys while Num Lock is off; with it on they type digits.
std::string KeypadKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_KP_8:
            return key::Up;
        case SDLK_KP_2:
            return key::Down;
        case SDLK_KP_4:
            return key::Left;
        case SDLK_KP_6:
            return key::Right;
        case SDLK_KP_9:
            return key::PgUp;
        case SDLK_KP_3:
            return key::PgDn;
        case SDLK_KP_7:
            return key::Home;
        case SDLK_KP_1:
            return key::End;
        case SDLK_KP_0:
            return key::Insert;
        case SDLK_KP_PERIOD:
            return key::Delete;
        default:
            return "";
    }
}

}  // namespace

bool IsAltDigit(SDL_Keycode sym, Uint16 mod) {
    // SDLK_0 sorts below SDLK_1, so Alt with 0 stops at the range test and is no F-key.
    return Alt(mod) && sym >= SDLK_1 && !key::FunctionKeyOfDigit('1' + (sym - SDLK_1)).empty();
}

std::string KeyFromKeyDown(SDL_Keycode sym, Uint16 mod) {
    if (IsAltDigit(sym, mod)) return key::FunctionKeyOfDigit('1' + (sym - SDLK_1));
    // SDL numbers F1 to F12 one after the other.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return key::FunctionKey(1 + static_cast<int>(sym - SDLK_F1));
    switch (sym) {
        case SDLK_UP:
            return key::Up;
        case SDLK_DOWN:
            return key::Down;
        case SDLK_LEFT:
            return key::Left;
        case SDLK_RIGHT:
            return key::Right;
        case SDLK_PAGEUP:
            return key::PgUp;
        case SDLK_PAGEDOWN:
            return key::PgDn;
        case SDLK_HOME:
            return key::Home;
        case SDLK_END:
            return key::End;
        case SDLK_INSERT:
            return key::Insert;
        case SDLK_DELETE:
            return key::Delete;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return key::Enter;
        case SDLK_ESCAPE:
            return key::Esc;
        case SDLK_BACKSPACE:
            return "\b";
        case SDLK_TAB:
            return "\t";
        default:
            break;
    }
    // With Num Lock on, the keypad digits arrive as text, so returning a key here too would enter
    // them twice.
    if ((mod & KMOD_NUM) == 0) return KeypadKey(sym);
    return "";
}

std::string KeyFromText(std::string_view utf8) {
    // The cast matters where char is signed: the lead byte of a multi-byte character would be
    // negative and pass for a control character.
    if (utf8.empty() || static_cast<unsigned char>(utf8[0]) < 32 || utf8[0] == 127) return "";
    std::string byte = Utf8ToCp437(utf8);
    // One character only, and one code page 437 has ("?" stands for any other).
    if (byte.size() != 1 || (byte == "?" && utf8 != "?")) return "";
    return byte;
}

void KeyQueue::Push(const std::string& key, Clock::time_point now) {
    if (escapeHeld_) {
        escapeHeld_ = false;
        // The digit and the held Esc become one entry; a key string of any other length cannot be
        // a digit.
        if (const std::string functionKey = key.size() == 1 ? key::FunctionKeyOfDigit(key[0]) : "";
            !functionKey.empty()) {
            keys_.push_back(functionKey);
            return;
        }
        // The Esc came first, so it is queued before this key. After Esc, Esc the first is queued
        // here and the second is held below with its own time.
        keys_.push_back(key::Esc);
    }
    if (key == key::Esc) {
        escapeHeld_ = true;
        escapeAt_ = now;
        return;
    }
    keys_.push_back(key);
}

std::string KeyQueue::Take(Clock::time_point now) {
    // A held Esc is newer than everything queued, so it waits for an empty queue. Pressed at 0 ms,
    // it is given from 25 ms on.
    if (keys_.empty() && escapeHeld_ && now >= EscapeRelease()) {
        escapeHeld_ = false;
        return key::Esc;
    }
    if (keys_.empty()) return "";
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

}  // namespace zv
