// SPDX-License-Identifier: MIT
// PCX decoding and encoding over bytes, with fixtures built field by field.
#include "image/codecs/pcx_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "expect_picture.h"
#include "support/independent_decoder.h"
#include "support/picture_files.h"
#include "support/test_session.h"

namespace zv {
namespace {

using test::ByteVec;
using test::ExpectPicture;
using test::Pattern;
using test::Picture;
using test::Put16;

// The file bytes of palette entry i: red, green, blue.
std::array<std::uint8_t, 3> Colour(int i) {
    return {static_cast<std::uint8_t>((i * 7 + 3) & 0xFF), static_cast<std::uint8_t>(255 - i),
            static_cast<std::uint8_t>(i)};
}

ByteVec ColourBytes(int i) {
    const auto c = Colour(i);
    return {c.begin(), c.end()};
}

PaletteEntry Entry6(int i) {
    const auto c = Colour(i);
    return PaletteEntry::FromBytes(c[2], c[1], c[0]);
}

// A PCX file described by its fields.
struct PcxRecipe {
    std::uint8_t version = 5;
    std::uint8_t encoding = 1;
    std::uint8_t bits = 8;
    std::uint8_t planes = 1;
    std::uint16_t xMin = 0, yMin = 0;
    int width = 4, height = 2;       // the window's ends are xMin + width - 1, yMin + height - 1
    std::uint16_t bytesPerLine = 0;  // 0: the least even count that holds a row
    bool headerPalette = true;       // Colour(0..15) in the header, else zeros
    bool trailingPalette = true;     // 0x0C and Colour(0..255) at the end (8 bits only)
    ByteVec data;                    // the bytes between the header and the palette
};

ByteVec BuildPcxFixture(const PcxRecipe& s) {
    ByteVec v;
    v.push_back(0x0A);  // manufacturer
    v.push_back(s.version);
    v.push_back(s.encoding);
    v.push_back(s.bits);
    Put16(v, s.xMin);
    Put16(v, s.yMin);
    Put16(v, static_cast<std::uint32_t>(s.xMin + s.width - 1));   // x max, inclusive
    Put16(v, static_cast<std::uint32_t>(s.yMin + s.height - 1));  // y max, inclusive
    Put16(v, 300);                                                // dpi across
    Put16(v, 300);                                                // and down
    for (int i = 0; i < 16; ++i) {
        const auto c = s.headerPalette ? Colour(i) : std::array<std::uint8_t, 3>{};
        v.insert(v.end(), c.begin(), c.end());
    }
    v.push_back(0);  // reserved
    v.push_back(s.planes);
    const int rowBits = s.width * s.bits;
    Put16(v, s.bytesPerLine ? s.bytesPerLine : static_cast<std::uint32_t>((rowBits + 15) / 16 * 2));
    Put16(v, 1);  // palette type
    v.resize(128, 0);
    v.insert(v.end(), s.data.begin(), s.data.end());
    if (s.trailingPalette && s.bits == 8) {
        v.push_back(0x0C);
        for (int i = 0; i < 256; ++i) {
            const auto c = Colour(i);
            v.insert(v.end(), c.begin(), c.end());
        }
    }
    return v;
}

// Run-length encodes bytes as the format does, runs never longer than 63 and never
// across the end of `lineBytes` (0: the whole stream is one line).
ByteVec Rle(const ByteVec& raw, std::size_t lineBytes = 0) {
    ByteVec out;
    std::size_t i = 0;
    while (i < raw.size()) {
        const std::size_t lineEnd = lineBytes ? (i / lineBytes + 1) * lineBytes : raw.size();
        std::size_t run = 1;
        while (i + run < lineEnd && run < 63 && raw[i + run] == raw[i]) ++run;
        if (run > 1 || raw[i] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        out.push_back(raw[i]);
        i += run;
    }
    return out;
}

// The scan lines of a picture: each row in `planes` lines of `bytesPerLine` bytes,
// packing `bits` per pixel (1 bit a plane when there are several planes).
ByteVec Lines(const Picture& p, int bits, int planes, int bytesPerLine, std::uint8_t pad = 0) {
    ByteVec v;
    for (int y = 0; y < p.height; ++y) {
        for (int plane = 0; plane < planes; ++plane) {
            ByteVec line(static_cast<std::size_t>(bytesPerLine), pad);
            if (bits == 8) {
                for (int x = 0; x < p.width; ++x) line[static_cast<std::size_t>(x)] = p.at(x, y);
            } else {
                std::fill(line.begin(), line.begin() + (p.width * bits + 7) / 8, 0);
                for (int x = 0; x < p.width; ++x) {
                    const int value = planes > 1 ? (p.at(x, y) >> plane) & 1 : p.at(x, y);
                    const int bit = x * bits;
                    line[static_cast<std::size_t>(bit / 8)] |=
                        static_cast<std::uint8_t>(value << (8 - bits - bit % 8));
                }
            }
            v.insert(v.end(), line.begin(), line.end());
        }
    }
    return v;
}

Picture Masked(Picture p, int mask) {
    for (auto& v : p.pixels) v = static_cast<std::uint8_t>(v & mask);
    return p;
}

TEST(PcxDecode, EveryLayoutGivesThePictureAndItsPalette) {
    struct Case {
        const char* what;
        int bits, planes, width, height;
        std::uint16_t xMin, yMin;
        int bytesPerLine;  // 0: the least even count
        int entries;       // palette entries the file gives (the rest are black)
    };
    const Case kCases[] = {
        {"8 bits, even width", 8, 1, 6, 3, 0, 0, 0, 256},
        {"8 bits, odd width: one byte of padding a line", 8, 1, 7, 3, 0, 0, 0, 256},
        {"8 bits, a window that starts away from 0", 8, 1, 5, 4, 100, 37, 0, 256},
        {"8 bits, lines much longer than the picture", 8, 1, 3, 2, 0, 0, 40, 256},
        {"8 bits, an odd count of bytes a line", 8, 1, 5, 2, 0, 0, 5, 256},
        {"8 bits, 320 x 200", 8, 1, 320, 200, 0, 0, 0, 256},
        {"1 bit, 9 wide", 1, 1, 9, 3, 0, 0, 0, 2},
        {"1 bit, 320 x 200", 1, 1, 320, 200, 0, 0, 0, 2},
        {"4 planes of 1 bit, 13 wide", 1, 4, 13, 3, 0, 0, 0, 16},
        {"4 planes of 1 bit, 320 x 200", 1, 4, 320, 200, 0, 0, 0, 16},
        {"1 plane of 4 bits, odd width", 4, 1, 7, 3, 0, 0, 0, 16},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const Picture p = Masked(Pattern(c.width, c.height), (1 << (c.bits * c.planes)) - 1);
        PcxRecipe recipe;
        recipe.bits = static_cast<std::uint8_t>(c.bits);
        recipe.planes = static_cast<std::uint8_t>(c.planes);
        recipe.width = c.width;
        recipe.height = c.height;
        recipe.xMin = c.xMin;
        recipe.yMin = c.yMin;
        const int bpl = c.bytesPerLine ? c.bytesPerLine : (c.width * c.bits + 15) / 16 * 2;
        recipe.bytesPerLine = static_cast<std::uint16_t>(bpl);
        // Padding of 0xC5 shows a reader that takes padding for pixels.
        recipe.data = Rle(Lines(p, c.bits, c.planes, bpl, 0xC5), static_cast<std::size_t>(bpl));
        const DecodeResult r = DecodePcx(BuildPcxFixture(recipe));
        ExpectPicture(r, p);
        if (!r.accepted()) continue;
        Palette want{};
        for (int i = 0; i < c.entries; ++i) want[static_cast<std::size_t>(i)] = Entry6(i);
        EXPECT_EQ(r.image->palette, want);
        EXPECT_EQ(r.fields.bitsPerPixel, c.bits * c.planes);
        EXPECT_EQ(r.fields.width, c.width);
        EXPECT_EQ(r.fields.height, c.height);
        EXPECT_FALSE(r.image->storedBottomFirst);
    }
}

TEST(PcxDecode, PalettesThatTheFileLeavesOut) {
    const Picture p = Masked(Pattern(8, 2), 1);
    const Palette blackAndWhite = [] {
        Palette bw{};
        bw[1] = PaletteEntry::Gray(255);
        return bw;
    }();
    // A 1-bit file whose header has no palette: black and white.
    for (const bool byVersion : {true, false}) {
        SCOPED_TRACE(byVersion ? "version 3" : "an empty header palette");
        PcxRecipe recipe;
        recipe.bits = 1;
        recipe.width = 8;
        recipe.version = byVersion ? 3 : 5;
        recipe.headerPalette = byVersion;  // version 3 ignores what the header holds
        recipe.data = Rle(Lines(p, 1, 1, 2), 2);
        const DecodeResult r = DecodePcx(BuildPcxFixture(recipe));
        ExpectPicture(r, p);
        if (r.accepted()) {
            EXPECT_EQ(r.image->palette, blackAndWhite);
        }
    }
    // A 16-colour file whose header has no palette: the standard 16 colours.
    const Picture q = Masked(Pattern(8, 2), 15);
    for (const bool byVersion : {true, false}) {
        SCOPED_TRACE(byVersion ? "16 colours, version 3" : "16 colours, an empty header palette");
        PcxRecipe recipe;
        recipe.bits = 4;
        recipe.width = 8;
        recipe.version = byVersion ? 3 : 5;
        recipe.headerPalette = byVersion;
        recipe.data = Rle(Lines(q, 4, 1, 4), 4);
        const DecodeResult r = DecodePcx(BuildPcxFixture(recipe));
        ExpectPicture(r, q);
        if (!r.accepted()) continue;
        EXPECT_EQ(r.image->palette[0], PaletteEntry());
        EXPECT_EQ(r.image->palette[1], PaletteEntry::FromBytes(0xAA, 0, 0));     // blue
        EXPECT_EQ(r.image->palette[6], PaletteEntry::FromBytes(0, 0x55, 0xAA));  // brown
        EXPECT_EQ(r.image->palette[15], PaletteEntry::Gray(255));
        EXPECT_EQ(r.image->palette[16], PaletteEntry());
    }
    // An 8-bit file without the palette at its end: gray.
    PcxRecipe gray;
    gray.trailingPalette = false;
    const Picture g = Pattern(4, 2);
    gray.data = Rle(Lines(g, 8, 1, 4), 4);
    const DecodeResult r = DecodePcx(BuildPcxFixture(gray));
    ExpectPicture(r, g);
    if (r.accepted()) {
        EXPECT_EQ(r.image->palette, GrayRamp());
    }
}

TEST(PcxDecode, RunsMayCrossLineEndsButNeverLeaveThePicture) {
    struct Case {
        const char* what;
        int width, height, bits, planes;
        ByteVec data;
        ByteVec top_first;
    };
    const Case kCases[] = {
        // 3 x 2 in lines of 4 bytes: a run of 6 ends the first line and starts the second.
        {"a run across the end of a line", 3, 2, 8, 1, {1, 2, 0xC4, 9, 7, 8}, {1, 2, 9, 9, 9, 7}},
        {"a run past the last line is cut there", 3, 2, 8, 1, {0xC4, 1, 0xFF, 5}, {1, 1, 1, 5, 5, 5}},
        // 8 x 1 in 4 planes of 2 bytes: a run across planes 0 and 1.
        {"a run across the planes of one row",
         8,
         1,
         1,
         4,
         {0xC3, 0xFF, 0x00, 0, 0, 0xC1, 0xF0, 0x0F},
         {11, 11, 11, 11, 3, 3, 3, 3}},
        {"a run of 0 adds nothing", 2, 1, 8, 1, {0xC0, 5, 3, 4}, {3, 4}},
        {"a single byte of 0xC0 and above needs a run of 1",
         2,
         1,
         8,
         1,
         {0xC1, 0xC0, 0xC1, 0xFF},
         {0xC0, 0xFF}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        PcxRecipe recipe;
        recipe.width = c.width;
        recipe.height = c.height;
        recipe.bits = static_cast<std::uint8_t>(c.bits);
        recipe.planes = static_cast<std::uint8_t>(c.planes);
        recipe.data = c.data;
        ExpectPicture(DecodePcx(BuildPcxFixture(recipe)), Picture{c.width, c.height, c.top_first});
    }
}

TEST(PcxDecode, UnencodedLinesAreReadAsTheyStand) {
    const Picture p = Pattern(5, 3);
    PcxRecipe recipe;
    recipe.encoding = 0;
    recipe.width = 5;
    recipe.height = 3;
    recipe.data = Lines(p, 8, 1, 6, 0xEE);
    ExpectPicture(DecodePcx(BuildPcxFixture(recipe)), p);
}

// Hostile and damaged headers, and files that lost their end: each is refused with
// the reason the user reads after "Unsupported File Format: ".
TEST(PcxDecode, RefusesWhatItCannotShowAndSaysWhy) {
    struct Case {
        const char* what;
        void (*change)(PcxRecipe&);
        Refusal why;
        const char* reason;
    };
    const Case kCases[] = {
        {"24 bits: 3 planes of 8", [](PcxRecipe& s) { s.planes = 3; }, Refusal::SupportRule, "24-bit PCX"},
        {"32 bits: 4 planes of 8", [](PcxRecipe& s) { s.planes = 4; }, Refusal::SupportRule, "32-bit PCX"},
        {"2 bits", [](PcxRecipe& s) { s.bits = 2; }, Refusal::SupportRule, "2-bit PCX"},
        {"2 planes of 4 bits",
         [](PcxRecipe& s) {
             s.bits = 4;
             s.planes = 2;
         },
         Refusal::SupportRule, "2-plane 8-bit PCX"},
        {"321 wide", [](PcxRecipe& s) { s.width = 321; }, Refusal::SupportRule,
         "321 x 2 is larger than 320 x 200"},
        {"640 x 480",
         [](PcxRecipe& s) {
             s.width = 640;
             s.height = 480;
         },
         Refusal::SupportRule, "640 x 480 is larger than 320 x 200"},
        {"a window that ends before it starts",
         [](PcxRecipe& s) {
             s.xMin = 10;
             s.width = -3;
         },
         Refusal::Layout, "damaged header"},
        {"lines too short for a row", [](PcxRecipe& s) { s.bytesPerLine = 3; }, Refusal::Layout,
         "damaged header"},
        {"an unknown encoding", [](PcxRecipe& s) { s.encoding = 2; }, Refusal::Compression, "PCX encoding 2"},
        {"lines cut short", [](PcxRecipe& s) { s.data.resize(5); }, Refusal::Truncated, "file is cut short"},
        {"cut between a run's two bytes", [](PcxRecipe& s) { s.data = {1, 2, 3, 4, 5, 6, 7, 0xC1}; },
         Refusal::Truncated, "file is cut short"},
        {"no lines at all", [](PcxRecipe& s) { s.data.clear(); }, Refusal::Truncated, "file is cut short"},
        {"unencoded lines cut short",
         [](PcxRecipe& s) {
             s.encoding = 0;
             s.data.resize(7);
         },
         Refusal::Truncated, "file is cut short"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        PcxRecipe recipe;
        recipe.data = ByteVec(8, 1);
        c.change(recipe);
        const DecodeResult r = DecodePcx(BuildPcxFixture(recipe));
        EXPECT_EQ(r.refusal, c.why);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_FALSE(r.image.has_value());
    }
    // An 8-bit file whose palette at the end lost its last bytes is cut short, not gray.
    {
        PcxRecipe cut;
        cut.data = ByteVec(8, 1);
        const ByteVec whole = BuildPcxFixture(cut);
        for (const std::size_t lost : {std::size_t{1}, std::size_t{768}}) {
            SCOPED_TRACE(lost);
            EXPECT_EQ(DecodePcx(Bytes(whole).first(whole.size() - lost)).reason, "file is cut short");
        }
        // The palette whole but its mark damaged: refused, not read gray.
        ByteVec badMark = whole;
        badMark[whole.size() - 769] = 0x0B;
        const DecodeResult r = DecodePcx(badMark);
        EXPECT_EQ(r.refusal, Refusal::Layout);
        EXPECT_EQ(r.reason, "damaged palette");
        EXPECT_FALSE(r.image.has_value());
    }
    // Bytes that do not start with the format's mark are no PCX file; a file that ends
    // inside its header is cut short.
    PcxRecipe recipe;
    recipe.data = ByteVec(8, 1);
    ByteVec f = BuildPcxFixture(recipe);
    f[0] = 0x0B;
    EXPECT_EQ(DecodePcx(f).reason, "not a PCX file");
    EXPECT_EQ(DecodePcx({}).reason, "file is cut short");
    f = BuildPcxFixture(recipe);
    EXPECT_EQ(DecodePcx(Bytes(f).first(100)).reason, "file is cut short");
    EXPECT_EQ(DecodePcx(Bytes(f).first(100)).refusal, Refusal::Truncated);
}

// A picture as the writer hands it: rows of `stride` bytes.
PcxPicture Source(const Picture& p, const ByteVec& rows, std::size_t stride) {
    PcxPicture s;
    s.width = p.width;
    s.height = p.height;
    s.pixels = rows;
    s.rowStride = stride;
    for (int i = 0; i < 256; ++i) s.palette[static_cast<std::size_t>(i)] = Colour(i);
    return s;
}

TEST(PcxEncode, WritesVersion5RunLengthLinesAndThePaletteAtTheEnd) {
    const Picture p{3, 2, {0xC0, 0xC0, 0xC7, 1, 2, 3}};
    const ByteVec f = EncodePcx(Source(p, p.pixels, 3));
    const ByteVec header(f.begin(), f.begin() + 16);
    EXPECT_EQ(header, (ByteVec{0x0A, 5, 1, 8, 0, 0, 0, 0, 2, 0, 1, 0, 72, 0, 72, 0}));
    EXPECT_EQ(f[65], 1);                 // planes
    EXPECT_EQ(f[66] | (f[67] << 8), 4);  // bytes a line: even
    EXPECT_EQ(f[68] | (f[69] << 8), 1);  // palette type: colour
    EXPECT_EQ(ByteVec(f.begin() + 16, f.begin() + 19), ColourBytes(0));
    // Row 0: a run of two 0xC0, 0xC7 escaped, the padding byte; row 1 as it stands.
    const ByteVec lines(f.begin() + 128, f.end() - 769);
    EXPECT_EQ(lines, (ByteVec{0xC2, 0xC0, 0xC1, 0xC7, 0, 1, 2, 3, 0}));
    ASSERT_EQ(f[f.size() - 769], 0x0C);
    EXPECT_EQ(ByteVec(f.end() - 3, f.end()), ColourBytes(255));
}

TEST(PcxEncode, RunsStopAt63AndAtTheEndOfEachLine) {
    const Picture p = test::MakePicture(130, 2, [](int, int) { return 9; });
    const ByteVec f = EncodePcx(Source(p, p.pixels, 130));
    const ByteVec lines(f.begin() + 128, f.end() - 769);
    const ByteVec row{0xFF, 9, 0xFF, 9, 0xC4, 9};  // 63 + 63 + 4
    ByteVec want = row;
    want.insert(want.end(), row.begin(), row.end());
    EXPECT_EQ(lines, want);
}

TEST(PcxEncode, ReadsBackThroughTheDecoder) {
    struct Case {
        int w, h;
        std::size_t stride;
    };
    for (const Case c : {Case{1, 1, 1}, Case{7, 3, 7}, Case{127, 9, 320}, Case{320, 200, 320}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const Picture p = Pattern(c.w, c.h, 0xC0);
        ByteVec rows(c.stride * static_cast<std::size_t>(c.h), 0x77);
        for (int y = 0; y < c.h; ++y)
            std::copy_n(p.pixels.begin() + y * c.w, c.w,
                        rows.begin() + static_cast<std::ptrdiff_t>(y * c.stride));
        const DecodeResult r = DecodePcx(EncodePcx(Source(p, rows, c.stride)));
        ExpectPicture(r, p);
        if (!r.accepted()) continue;
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(r.image->palette[static_cast<std::size_t>(i)], Entry6(i)) << i;
    }
}

// The RGB of every pixel as an 8-bit decoder gives it, in hex.
std::string RgbHex(const Picture& p) {
    std::ostringstream hex;
    hex << std::hex;
    for (const std::uint8_t v : p.pixels)
        for (const std::uint8_t c : Colour(v)) hex << (c < 16 ? "0" : "") << int(c);
    return hex.str();
}

// The RGB of every pixel as ImageMagick decodes the file, in hex; "" when it cannot.
std::string DecodeWithImageMagick(const std::filesystem::path& file) {
    const std::string command = "/usr/bin/convert-im6.q16 '" + file.string() + "' -depth 8 rgb:- 2>/dev/null";
    std::ostringstream hex;
    hex << std::hex;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        int c;
        while ((c = fgetc(pipe)) != EOF) hex << (c < 16 ? "0" : "") << c;
        pclose(pipe);
    }
    return hex.str();
}

TEST(PcxEncode, OutputsReadAsTheSamePictureInPillowAndImageMagick) {
    const std::string python = test::PythonWithPil();
    if (python.empty()) GTEST_SKIP() << "no python3 with the imaging library";
    const bool imageMagick = std::filesystem::exists("/usr/bin/convert-im6.q16");
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{320, 200}, Case{13, 7}, Case{1, 1}, Case{127, 3}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const Picture p = Pattern(c.w, c.h, 0xC3);  // many values of 0xC0 and above
        test::TempFolder folder;
        const auto file = folder.path() / "OUT.pcx";
        test::WriteFileBytes(folder.path(), "OUT.pcx",
                             EncodePcx(Source(p, p.pixels, static_cast<std::size_t>(c.w))));
        const std::string want = RgbHex(p);
        EXPECT_EQ(test::DecodeWithPil(python, file),
                  "PCX P " + std::to_string(c.w) + " " + std::to_string(c.h) + "\n" + want + "\n");
        if (imageMagick) {
            EXPECT_EQ(DecodeWithImageMagick(file), want);
        }
    }
}

}  // namespace
}  // namespace zv
