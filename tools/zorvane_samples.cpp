// SPDX-License-Identifier: MIT
// zorvane-samples FOLDER: writes sample pictures to try Zorvane on. Most are written
// by Zorvane's own BMP, TGA and snapshot writers; a few are built byte by byte in
// the forms other programs write (top-down rows, run-length encoding, short
// palettes, the small core header) and two are files Zorvane refuses (too large,
// true colour), so that every path of the browser can be seen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "image/codecs/bmp_format.h"
#include "image/codecs/tga_format.h"
#include "image/snapshot.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/service_error.h"
#include "records/image_store.h"
#include "records/session.h"

namespace zv {
namespace {

using ByteVec = std::vector<std::uint8_t>;
using PixelFn = int (*)(int x, int y, int w, int h);
using ColourFn = PaletteEntry6 (*)(int i);

// Values outside 0-1 are clamped first, so each component ends up between 0 and 63 (0.5 gives
// 31.5, rounded to 32). FromComponents takes blue first, and its result is dereferenced without a
// test, so the clamp must stay.
PaletteEntry6 Rgb(double r, double g, double b) {  // each 0-1
    auto c = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 63)); };
    return *PaletteEntry6::FromComponents(c(b), c(g), c(r));
}

// Palettes.
PaletteEntry6 Sunset(int i) {
    const double t = i / 255.0;
    return Rgb(0.1 + 0.9 * std::sqrt(t), 0.05 + 0.6 * t * t, 0.35 * (1 - t) + 0.1);
}
PaletteEntry6 Rainbow(int i) {
    // Dividing by 256 rather than 255 keeps h below 6, so the default case serves only the last
    // sixth. For i = 128, h is 3 and f is 0, giving full green and blue with no red.
    const double h = i / 256.0 * 6;
    const double f = h - std::floor(h);
    switch (static_cast<int>(h)) {
        case 0:
            return Rgb(1, f, 0);
        case 1:
            return Rgb(1 - f, 1, 0);
        case 2:
            return Rgb(0, 1, f);
        case 3:
            return Rgb(0, 1 - f, 1);
        case 4:
            return Rgb(f, 0, 1);
        default:
            return Rgb(1, 0, 1 - f);
    }
}
PaletteEntry6 Gray(int i) { return PaletteEntry::Gray(static_cast<std::uint8_t>(i)).Vga(); }
PaletteEntry6 Sea(int i) {
    const double t = i / 255.0;
    // The sixth power holds red back until the top of the palette: about 0.06 at t = 0.5, but 1.0
    // at t = 1.
    return Rgb(0.1 * t + 0.9 * std::pow(t, 6), 0.2 + 0.6 * t, 0.35 + 0.65 * t);
}
// The sixteen standard colours, then black.
PaletteEntry6 Standard16(int i) {
    // Fill asks for all 256 entries, while StandardColour is called only for 0-15.
    if (i >= 16) return PaletteEntry6{};
    const Rgb8 c = StandardColour(i);
    return PaletteEntry::FromBytes(c.b, c.g, c.r).Vga();
}

// Pictures: the palette entry of each pixel.
int SkyPicture(int x, int y, int w, int h) {
    const double sunX = w * 0.65, sunY = h * 0.7;
    const double d = std::hypot(x - sunX, (y - sunY) * 1.3);
    // The water is tested before the sun, so it hides the sun's lower edge. At 320 x 200 the sun
    // is centred on y = 140 and would reach about y = 158, but water begins at y = 157.
    if (y > h * 0.78) return static_cast<int>(40 + 60 * std::fabs(std::sin(x * 0.15 + y * 0.9)));  // water
    if (d < h * 0.12) return 255;                                                                  // the sun
    // The sky stops at 250, which leaves entry 255 to the sun alone.
    return std::clamp(static_cast<int>(255 * (y / (h * 0.78)) - d * 0.4 + 60), 0, 250);
}
int Plasma(int x, int y, int, int) {
    // Four sines keep v within -4 to 4, so (v + 4) * 31.9 is at most 255.2 and the result fits a
    // byte without wrapping.
    const double v = std::sin(x / 16.0) + std::sin(y / 11.0) + std::sin((x + y) / 23.0) +
                     std::sin(std::hypot(x - 100, y - 80) / 9.0);
    return static_cast<int>((v + 4) * 31.9) & 0xFF;
}
// A picture one pixel wide, such as DOT.BMP, would otherwise divide by zero. At width 256 the
// entry equals x.
int Ramp(int x, int, int w, int) { return w > 1 ? x * 255 / (w - 1) : 0; }
int Stripes(int x, int y, int, int) { return (x + y / 4) & 0xFF; }
// The other squares take entries 0-14, so they never match the 15 of their neighbours.
int Checker(int x, int y, int, int) { return ((x / 8 + y / 8) % 2) ? 15 : (x / 8) % 15; }
int Rings(int x, int y, int w, int h) {
    const double d = std::hypot(x - w / 2.0, y - h / 2.0);
    // The remainder keeps the entries within 0-15, which PAL16.BMP and the mode 12 snapshot rely
    // on.
    return static_cast<int>(d * 3) % 16;
}
int Dots(int x, int y, int, int) { return (x * 37 + y * 91) % 7 == 0 ? 200 : 30 + (y % 50); }

// Replaces the picture in the store, which Run reuses from sample to sample. All 256 palette
// entries are set, so none remain from the previous picture. The pixel function must return 0-255,
// because its result is cut to a byte.
void Fill(ImageStore& s, int w, int h, PixelFn pixel, ColourFn colour) {
    s.width = w;
    s.height = h;
    s.bitsPerPixel = 8;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(pixel(x, y, w, h));
        StoreRow(s, y, row);
    }
    for (int i = 0; i < 256; ++i) SetPaletteEntry(s, i, colour(i));
}

void WriteFile(Machine& m, const std::string& name, const ByteVec& bytes) {
    OpenBinaryOut(m, name);
    // File positions count from 1, so this writes from the first byte.
    WriteAt(m, 1, bytes);
    CloseAll(m);
    std::printf("  %s (%zu bytes)\n", name.c_str(), bytes.size());
}

// A BMP of the kinds other programs write, built field by field.
struct BmpKind {
    // 12 selects the core header. Other values must be at least 40, because BuildOtherBmp writes
    // the 40-byte fields and then sizes the header to this value.
    std::uint32_t infoSize = 40;
    bool topDown = false;
    bool rle = false;
    int colours = 256;  // palette entries stored
    // Goes into the header only. Pixels are written one byte each whatever it says, so 8 is the
    // value that matches the data.
    std::uint16_t bits = 8;
};

// Low byte first, as BMP and TGA store numbers: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
void Put16(ByteVec& v, std::uint32_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void Put32(ByteVec& v, std::uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// Run-length encoded rows, bottom row first: runs of equal pixels as runs, the rest
// one pixel a run (valid, if not the tightest encoding).
ByteVec Rle8(const ImageStore& s) {
    ByteVec out;
    for (int y = s.height - 1; y >= 0; --y) {
        const auto& row = s.pixelRows[static_cast<std::size_t>(y)];
        for (int x = 0; x < s.width;) {
            int run = 1;
            // The count must fit a byte, so 300 equal pixels become a run of 255 and a run of 45.
            // A run never has length 0, which would be read as the start of an escape code such as
            // the end of line below.
            while (x + run < s.width && run < 255 &&
                   row[static_cast<std::size_t>(x + run)] == row[static_cast<std::size_t>(x)])
                ++run;
            out.push_back(static_cast<std::uint8_t>(run));
            out.push_back(row[static_cast<std::size_t>(x)]);
            x += run;
        }
        out.insert(out.end(), {0, 0});  // end of line
    }
    out.insert(out.end(), {0, 1});  // end of bitmap
    return out;
}

// The pixels are built before the header because the header records their size. Do not combine rle
// with topDown: Rle8 always starts at the bottom row, while the height would still be written as
// negative. The core header has no field for the number of colours, so it needs the full 256.
ByteVec BuildOtherBmp(const ImageStore& s, const BmpKind& k) {
    const bool core = k.infoSize == 12;
    const std::uint32_t entry = core ? 3 : 4;
    // Where the pixels start, after the 14-byte file header, the info header and the palette: 14 +
    // 40 + 4 * 256 = 1078 for the defaults, 14 + 12 + 3 * 256 = 794 for the core header.
    const std::uint32_t offset = 14 + k.infoSize + entry * static_cast<std::uint32_t>(k.colours);
    ByteVec pixels;
    if (k.rle) {
        pixels = Rle8(s);
    } else {
        for (int r = 0; r < s.height; ++r) {
            const int y = k.topDown ? r : s.height - 1 - r;
            const auto& row = s.pixelRows[static_cast<std::size_t>(y)];
            // Each row is padded to a multiple of four bytes, so 150 pixels take 152. Testing the
            // total size is enough, since every earlier row already ended on such a multiple.
            pixels.insert(pixels.end(), row.begin(), row.begin() + s.width);
            while (pixels.size() % 4) pixels.push_back(0);
        }
    }
    ByteVec v{'B', 'M'};
    Put32(v, offset + static_cast<std::uint32_t>(pixels.size()));
    Put32(v, 0);
    Put32(v, offset);
    Put32(v, k.infoSize);
    if (core) {
        Put16(v, static_cast<std::uint32_t>(s.width));
        Put16(v, static_cast<std::uint32_t>(s.height));
        Put16(v, 1);
        Put16(v, k.bits);
    } else {
        Put32(v, static_cast<std::uint32_t>(s.width));
        // A negative height, stored in two's complement, tells the reader that the top row comes
        // first.
        Put32(v, static_cast<std::uint32_t>(k.topDown ? -s.height : s.height));
        Put16(v, 1);
        Put16(v, k.bits);
        Put32(v, k.rle ? 1 : 0);
        Put32(v, static_cast<std::uint32_t>(pixels.size()));
        Put32(v, 2835);
        Put32(v, 2835);
        // Zero means the full palette for the bit depth, so only a shorter palette has its count
        // written.
        Put32(v, k.colours == 256 ? 0 : static_cast<std::uint32_t>(k.colours));
        Put32(v, 0);
        // Fills the rest of a longer header with zeros: 84 bytes for size 124, none for size 40.
        v.resize(14 + k.infoSize, 0);
    }
    for (int i = 0; i < k.colours; ++i) {
        // Indexes 1, 2 and 3 are blue, green and red, the order a BMP palette uses. Multiplying by
        // 4 turns 0-63 into 0-252.
        v.push_back(static_cast<std::uint8_t>(s.paletteRgb[1][static_cast<std::size_t>(i)] * 4));
        v.push_back(static_cast<std::uint8_t>(s.paletteRgb[2][static_cast<std::size_t>(i)] * 4));
        v.push_back(static_cast<std::uint8_t>(s.paletteRgb[3][static_cast<std::size_t>(i)] * 4));
        if (!core) v.push_back(0);
    }
    v.insert(v.end(), pixels.begin(), pixels.end());
    return v;
}

// An 8-bit BMP too large for the screen: 640 x 480.
ByteVec TooLargeBmp() {
    ImageStore s;
    // This small picture supplies only the header and palette. Its pixels are not written, and the
    // size fields are overwritten below.
    Fill(s, 2, 2, Plasma, Rainbow);
    ByteVec v = BuildBmpHeader(s);
    auto set32 = [&](std::size_t at, std::uint32_t x) {
        for (int k = 0; k < 4; ++k)
            v[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(x >> (8 * k));
    };
    set32(bmp::kFileSize, 1078 + 640 * 480);
    set32(bmp::kWidth, 640);
    set32(bmp::kHeight, 480);
    set32(bmp::kImageSize, 640 * 480);
    // No padding is needed, as 640 is already a multiple of four.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) v.push_back(static_cast<std::uint8_t>(Plasma(x, y, 640, 480)));
    return v;
}

// A true-colour BMP, which Zorvane refuses.
ByteVec TrueColourBmp() {
    const int w = 64, h = 48;
    ByteVec v{'B', 'M'};
    Put32(v, 54 + w * h * 3);
    Put32(v, 0);
    Put32(v, 54);
    Put32(v, 40);
    Put32(v, w);
    Put32(v, h);
    Put16(v, 1);
    Put16(v, 24);
    // The six remaining header fields are zero except the second, the image size. Rows of 64 * 3 =
    // 192 bytes need no padding.
    for (int i = 0; i < 6; ++i) Put32(v, i == 1 ? w * h * 3 : 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v.insert(v.end(), {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5), 128});
    return v;
}

// A TGA stored bottom row first and run-length encoded, as many programs write it.
ByteVec BottomUpRleTga(const ImageStore& s) {
    // The first 12 bytes of the 18-byte header: a colour map is present, starting at entry 0, with
    // 256 entries (0, 1 low byte first) of 24 bits, and the origin is 0, 0.
    ByteVec v{0, 1, tga::kTypeColourMappedRle, 0, 0, 0, 1, 24, 0, 0, 0, 0};
    Put16(v, static_cast<std::uint32_t>(s.width));
    Put16(v, static_cast<std::uint32_t>(s.height));
    v.push_back(8);
    v.push_back(0);  // bottom-left origin
    for (int i = 0; i < 256; ++i)
        for (int c : {1, 2, 3})
            v.push_back(static_cast<std::uint8_t>(
                s.paletteRgb[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] * 4));
    for (int y = s.height - 1; y >= 0; --y) {
        const auto& row = s.pixelRows[static_cast<std::size_t>(y)];
        for (int x = 0; x < s.width;) {
            int run = 1;
            // A packet holds its length less one in seven bits, hence the limit of 128. A run of
            // 200 becomes 0xFF for 128 pixels and 0xC7 for the other 72. Runs stop at the end of
            // each row.
            while (x + run < s.width && run < 128 &&
                   row[static_cast<std::size_t>(x + run)] == row[static_cast<std::size_t>(x)])
                ++run;
            v.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            v.push_back(row[static_cast<std::size_t>(x)]);
            x += run;
        }
    }
    return v;
}

// An 8-bit gray TGA: no colour map, type 3.
ByteVec GrayTga(const ImageStore& s) {
    // The palette is not stored, so each pixel value is read directly as a gray level. The picture
    // must therefore use entries that equal their brightness, as Ramp with Gray does.
    ByteVec v{0, 0, tga::kTypeGray, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(v, static_cast<std::uint32_t>(s.width));
    Put16(v, static_cast<std::uint32_t>(s.height));
    v.push_back(8);
    v.push_back(tga::kDescriptorTopFirst);
    for (int y = 0; y < s.height; ++y) {
        const auto& row = s.pixelRows[static_cast<std::size_t>(y)];
        v.insert(v.end(), row.begin(), row.begin() + s.width);
    }
    return v;
}

// A snapshot pair, drawn on the screen of its mode and saved by the snapshot writer.
void WriteSnapshot(Session& session, const std::string& sourceName, int mode, int w, int h, PixelFn pixel,
                   ColourFn colour) {
    // The picture goes both into the session's store and onto the screen. SaveBsv receives only
    // the session, so the image, screen and current name must all be set before it is called.
    Fill(session.image, w, h, pixel, colour);
    session.image.colourMode = mode == 13 ? 1 : 0;
    // The mode is set before the palette and pixels so that both apply to the screen being saved.
    // The size must fit the mode, and mode 12 has only 16 colours.
    SetScreenMode(session.machine, mode);
    SetPalette(session.machine, session.image.paletteDac);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(session.machine, x, y, pixel(x, y, w, h));
    session.browser.currentName = sourceName;
    SaveBsv(session);
    SetScreenMode(session.machine, 0);
    const std::string base = sourceName.substr(0, sourceName.rfind('.'));
    std::printf("  %s.bsv and %s.pal (mode %d, %d x %d)\n", base.c_str(), base.c_str(), mode, w, h);
}

int Run(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    Session session;
    // Must be set before the first WriteFile, which passes on only a bare file name.
    session.machine.folder = folder;
    Machine& m = session.machine;
    ImageStore& s = session.image;
    std::printf("Writing sample pictures to %s\n", folder.string().c_str());

    struct Written {
        const char* name;
        int w, h;
        PixelFn pixel;
        ColourFn colour;
        bool tga;
    };
    const Written kWritten[] = {
        {"SUNSET.BMP", 320, 200, SkyPicture, Sunset, false},
        {"Harbour lights at dusk, long exposure.bmp", 320, 200, SkyPicture, Sea, false},
        {"PLASMA.BMP", 200, 200, Plasma, Rainbow, false},
        {"GRAYRAMP.BMP", 256, 64, Ramp, Gray, false},
        {"RAINBOW.BMP", 320, 32, Stripes, Rainbow, false},
        {"CHECKER.BMP", 127, 64, Checker, Standard16, false},
        {"tiny.bmp", 3, 2, Stripes, Rainbow, false},
        {"DOT.BMP", 1, 1, Ramp, Sunset, false},
        {"SUNSET.TGA", 320, 200, SkyPicture, Sunset, true},
        {"PLASMA.TGA", 160, 100, Plasma, Rainbow, true},
        {"RINGS16.TGA", 160, 100, Rings, Standard16, true},
        {"CHECKER16.TGA", 64, 48, Checker, Standard16, true},
    };
    for (const Written& w : kWritten) {
        Fill(s, w.w, w.h, w.pixel, w.colour);
        WriteFile(m, w.name, w.tga ? BuildTgaFile(s) : BuildBmpFile(s));
    }

    Fill(s, 150, 90, Dots, Sea);
    // The builders read whatever the store holds, so each needs its Fill just before it.
    // TooLargeBmp and TrueColourBmp below make their own data.
    WriteFile(m, "TOPDOWN.BMP", BuildOtherBmp(s, {.topDown = true}));
    Fill(s, 240, 120, Checker, Rainbow);
    WriteFile(m, "RLE8.BMP", BuildOtherBmp(s, {.rle = true}));
    Fill(s, 100, 60, Rings, Standard16);
    WriteFile(m, "PAL16.BMP", BuildOtherBmp(s, {.colours = 16}));
    Fill(s, 90, 70, Plasma, Sunset);
    WriteFile(m, "OS2CORE.BMP", BuildOtherBmp(s, {.infoSize = 12}));
    Fill(s, 128, 80, Dots, Sunset);
    WriteFile(m, "V5HEADER.BMP", BuildOtherBmp(s, {.infoSize = 124}));
    WriteFile(m, "TOOBIG.BMP", TooLargeBmp());
    WriteFile(m, "TRUECOL.BMP", TrueColourBmp());
    Fill(s, 200, 120, SkyPicture, Sunset);
    WriteFile(m, "BOTTOMUP.TGA", BottomUpRleTga(s));
    Fill(s, 256, 40, Ramp, Gray);
    WriteFile(m, "GRAY.TGA", GrayTga(s));

    // The extension does not reach the output: this name gives SNAPSHOT.bsv and SNAPSHOT.pal.
    WriteSnapshot(session, "SNAPSHOT.BMP", 13, 200, 120, Plasma, Rainbow);
    WriteSnapshot(session, "VGA16.TGA", 12, 160, 100, Rings, Standard16);
    return 0;
}

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorvane-samples FOLDER\n");
        return 2;
    }
    // A ServiceError ends the run at the sample that raised it, with exit code 1. Files already
    // finished are left in the folder.
    try {
        return zv::Run(argv[1]);
    } catch (const zv::ServiceError& e) {
        std::fprintf(stderr, "zorvane-samples: %s %s\n", e.message().c_str(), e.fileName().c_str());
        return 1;
    }
}
