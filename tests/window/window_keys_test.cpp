// SPDX-License-Identifier: MIT
#include "platform/window/window_keys.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace zv {
namespace {

TEST(WindowKeys, KeyPressesThatTypeNoTextBecomeKeyStrings) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        std::string key;
    };
    const Case kCases[] = {
        {SDLK_UP, 0, key::Up},
        {SDLK_DOWN, 0, key::Down},
        {SDLK_LEFT, 0, key::Left},
        {SDLK_RIGHT, 0, key::Right},
        {SDLK_PAGEUP, 0, key::PgUp},
        {SDLK_PAGEDOWN, 0, key::PgDn},
        {SDLK_F1, 0, key::F1},
        {SDLK_F2, 0, key::F2},
        {SDLK_F3, 0, key::F3},
        {SDLK_F4, 0, key::F4},
        {SDLK_F5, 0, key::F5},
        {SDLK_F6, 0, key::F6},
        {SDLK_F7, 0, key::F7},
        {SDLK_F8, 0, key::F8},
        {SDLK_F9, 0, ExtendedKey('C')},
        {SDLK_F12, 0, ExtendedKey(static_cast<char>(134))},
        {SDLK_RETURN, 0, key::Enter},
        {SDLK_KP_ENTER, 0, key::Enter},
        {SDLK_ESCAPE, 0, key::Esc},
        {SDLK_BACKSPACE, 0, "\b"},
        {SDLK_1, KMOD_LALT, key::F1},
        {SDLK_6, KMOD_RALT, key::F6},
        {SDLK_8, KMOD_LALT, key::F8},
        {SDLK_9, KMOD_LALT, ""},
        {SDLK_1, 0, ""},
        {SDLK_t, 0, ""},
        {SDLK_KP_8, 0, key::Up},
        {SDLK_KP_3, 0, key::PgDn},
        {SDLK_KP_8, KMOD_NUM, ""},
        {SDLK_LSHIFT, KMOD_LSHIFT, ""},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(KeyFromKeyDown(c.sym, c.mod), c.key) << SDL_GetKeyName(c.sym) << " " << c.mod;
}

TEST(WindowKeys, TypedTextBecomesItsCodePageByte) {
    struct Case {
        const char* text;
        std::string key;
    };
    const Case kCases[] = {
        {"y", "y"},           {"Y", "Y"}, {"+", "+"}, {"?", "?"}, {"\xC3\xA9", "\x82"},  // é
        {"\xE2\x82\xAC", ""},  // the euro sign: none in code page 437
        {"ab", ""},           {"\t", ""}, {"", ""},
    };
    for (const Case& c : kCases) EXPECT_EQ(KeyFromText(c.text), c.key) << c.text;
}

TEST(WindowKeys, EscThenADigitSoonAfterIsAFunctionKey) {
    using namespace std::chrono_literals;
    const auto t0 = KeyQueue::Clock::time_point{} + 1h;
    struct Case {
        std::vector<std::string> pressed;  // all within the delay
        std::vector<std::string> keys;     // taken once the delay has passed
    };
    const Case kCases[] = {
        {{key::Esc, "3"}, {key::F3}},
        {{key::Esc, "8"}, {key::F8}},
        {{key::Esc, "9"}, {key::Esc, "9"}},
        {{key::Esc, "y"}, {key::Esc, "y"}},
        {{key::Esc, key::Esc, "1"}, {key::Esc, key::F1}},
        {{key::Esc}, {key::Esc}},
        {{"1", key::Down}, {"1", key::Down}},
    };
    for (const Case& c : kCases) {
        KeyQueue q;
        for (const std::string& k : c.pressed) q.Push(k, t0);
        std::vector<std::string> taken;
        for (std::string k; !(k = q.Take(t0 + KeyQueue::kEscDigitDelay)).empty();) taken.push_back(k);
        EXPECT_EQ(taken, c.keys) << c.pressed.size();
        EXPECT_TRUE(q.Empty());
    }
    // Before the delay has passed a lone Esc is held back.
    KeyQueue q;
    q.Push(key::Esc, t0);
    EXPECT_EQ(q.Take(t0 + 24ms), "");
    EXPECT_TRUE(q.HoldsEscape());
    EXPECT_EQ(q.Take(t0 + 25ms), key::Esc);
}

}  // namespace
}  // namespace zv
