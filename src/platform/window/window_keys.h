// SPDX-License-Identifier: MIT
#pragma once
// Window key events as the key strings of PollKey (platform/keys.h).
//
// Keys that type no text (arrows, page keys, F-keys, Enter, Esc, Backspace, Tab) come
// from the key press; typed characters come from the text the window system composes
// for it, so Shift, the keyboard layout and dead keys work as the user expects, and are
// given as their code-page-437 byte. Alt with a digit is its F-key, and so is Esc
// followed by a digit within a short delay, as the terminal display takes them from
// keyboards or terminals without F-keys.
#include <SDL2/SDL_keyboard.h>

#include <chrono>
#include <deque>
#include <string>
#include <string_view>

namespace zv {

// The key string of a key press, or "" when the press types text instead (its key
// comes with the text) or is no key of the program.
std::string KeyFromKeyDown(SDL_Keycode sym, Uint16 mod);
// Whether the press is Alt with a digit of an F-key (whose text the window may send as well).
bool IsAltDigit(SDL_Keycode sym, Uint16 mod);
// The key string of typed text (one character, UTF-8): its code-page-437 byte, or ""
// for a character code page 437 lacks or a control character.
std::string KeyFromText(std::string_view utf8);

// Keys in the order they were pressed, with Esc held back for `kEscDigitDelay` to see
// whether a digit follows it and makes an F-key (key::FunctionKeyOfDigit).
class KeyQueue {
   public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kEscDigitDelay{25};

    void Push(const std::string& key, Clock::time_point now);
    // The next key ready at `now`, or "".
    std::string Take(Clock::time_point now);
    // While an Esc is held back: when it is released.
    bool HoldsEscape() const { return escapeHeld_; }
    Clock::time_point EscapeRelease() const { return escapeAt_ + kEscDigitDelay; }
    bool Empty() const { return keys_.empty() && !escapeHeld_; }

   private:
    std::deque<std::string> keys_;
    bool escapeHeld_ = false;
    Clock::time_point escapeAt_{};
};

}  // namespace zv
