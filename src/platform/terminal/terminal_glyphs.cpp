// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_glyphs.h"

#include "platform/cp437.h"

namespace zv {
namespace {

// The line-drawing set knows single lines only: double lines and their mixed
// joints become the single line of the same shape.
char BoxLetter(std::uint8_t ch) {
    // Code points 179-218, in order.
    static constexpr char kBox[] =
        "xuuukkuxkjjjkmvwtqnt"   // 179-198
        "tmlvwtqnvvwwmmllnnjl";  // 199-218
    if (ch >= 179 && ch <= 218) return kBox[ch - 179];
    struct Letter {
        std::uint8_t cp437;
        char letter;
    };
    static constexpr Letter kOthers[] = {
        {176, 'a'}, {177, 'a'},  // light and medium shade: the checker board
        {178, 'h'},              // dark shade: the board of squares
        {219, '0'}, {220, '0'}, {221, '0'}, {222, '0'},
        {223, '0'}, {254, '0'},                         // blocks
        {4, '`'},                                       // diamond
        {7, '~'},   {249, '~'}, {250, '~'},             // bullets
        {16, '+'},  {26, '+'},  {17, ','},  {27, ','},  // arrows right and left
        {24, '-'},  {30, '-'},  {25, '.'},  {31, '.'},  // arrows up and down
        {156, '}'}, {227, '{'}, {241, 'g'}, {242, 'z'},
        {243, 'y'}, {248, 'f'},  // pound, pi, +-, >=, <=, degree
    };
    for (const Letter& l : kOthers)
        if (l.cp437 == ch) return l.letter;
    return 0;
}

// The nearest ASCII character of each code point outside 32-126 that has no
// line-drawing character: the base letter of an accented one, a look-alike for
// the rest.
char AsciiFallback(std::uint8_t ch) {
    static constexpr char kLow[] =
        " ******~ooomf!!*"   // 0-15
        "><|!PS_|^v><L-^v";  // 16-31
    static constexpr char kHigh[] =
        "CueaaaaceeeiiiAA"   // 128-143
        "EaAooouuyOUcLYPf"   // 144-159
        "aiounNao?--24!<>"   // 160-175
        "#####||+++|+++++"   // 176-191
        "++++-++||+++=+=+"   // 192-207
        "+++++++++++#####"   // 208-223
        "aBGpSsmtFTOd8een"   // 224-239
        "=+><||/~o..vn2# ";  // 240-255
    if (ch < 32) return kLow[ch];
    if (ch == 127) return '^';
    if (ch >= 128) return kHigh[ch - 128];
    return static_cast<char>(ch);
}

}  // namespace

Glyph TerminalGlyph(std::uint8_t ch, bool unicode) {
    Glyph g;
    if (unicode) {
        g.unicode = Cp437ToUnicode(ch);
    } else if (char letter = BoxLetter(ch)) {
        g.lineDrawing = letter;
    } else {
        g.ascii = AsciiFallback(ch);
    }
    return g;
}

}  // namespace zv
