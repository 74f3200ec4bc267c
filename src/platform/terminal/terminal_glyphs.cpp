#include "platform/terminal/terminal_glyphs.h"

#include "platform/cp437.h"

namespace zv {
namespace {

// The line-drawing set knows single lines only: double lines and their mixed
// joints become the single line of the same shape.
char BoxLetter(std::uint8_t ch) {
    // Code points 179-218, in order.
    static constexpr char kBox[] = "xuuukkuxkjjjkmvwtqnt"  // 179-198
                                   "tmlvwtqnvvwwmmllnnjl";  // 199-218
    if (ch >= 179 && ch <= 218) return kBox[ch - 179];
    switch (ch) {
    case 176: case 177: return 'a';  // light and medium shade: the checker board
    case 178: return 'h';            // dark shade: the board of squares
    case 219: case 220: case 221: case 222: case 223: case 254: return '0';  // blocks
    case 4: return '`';                   // diamond
    case 7: case 249: case 250: return '~';  // bullets
    case 16: case 26: return '+';         // arrows right
    case 17: case 27: return ',';         // left
    case 24: case 30: return '-';         // up
    case 25: case 31: return '.';         // down
    case 156: return '}';                 // pound sign
    case 227: return '{';                 // pi
    case 241: return 'g';                 // plus-minus
    case 242: return 'z';                 // greater or equal
    case 243: return 'y';                 // less or equal
    case 248: return 'f';                 // degree
    default: return 0;
    }
}

// The nearest ASCII character of each code point outside 32-126 that has no
// line-drawing character: the base letter of an accented one, a look-alike for
// the rest.
char AsciiFallback(std::uint8_t ch) {
    static constexpr char kLow[] = " ******~ooomf!!*"   // 0-15
                                   "><|!PS_|^v><L-^v";  // 16-31
    static constexpr char kHigh[] = "CueaaaaceeeiiiAA"  // 128-143
                                    "EaAooouuyOUcLYPf"  // 144-159
                                    "aiounNao?--42!<>"  // 160-175
                                    "#####||+++|+++++"  // 176-191
                                    "++++-++||+++=+=+"  // 192-207
                                    "+++++++++++#####"  // 208-223
                                    "aBGpSsmtFTOd8een"  // 224-239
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
