#pragma once
// A session in a fresh temporary folder on the headless display, and small picture
// files built byte by byte in the standard layouts, for the operation tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "records/session.h"
#include "image/bmp_reader.h"
#include "image/formats.h"
#include "image/tga_reader.h"
#include "platform/headless_display.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"

namespace zv::test {

namespace fs = std::filesystem;

// A picture as the tests think of it: palette entries as 6-bit (blue, green, red) and
// one palette index per pixel, row 0 on top.
struct Picture {
    int width = 0;
    int height = 0;
    std::array<std::array<std::uint8_t, 3>, 256> palette{};  // blue, green, red, 0-63
    std::vector<std::uint8_t> pixels;                        // width * height

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Pixels from a rule, palette entry i = (i / 4, 63 - i / 4, (i * 7) % 64).
inline Picture MakePicture(int w, int h, const std::function<int(int, int)>& pixel) {
    Picture p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < 256; ++i) {
        p.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i / 4), static_cast<std::uint8_t>(63 - i / 4),
                                                  static_cast<std::uint8_t>((i * 7) % 64)};
    }
    p.pixels.resize(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.pixels[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>(pixel(x, y));
    return p;
}

inline void Put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
inline void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// A standard 8-bit BMP: 14-byte file header, 40-byte info header, 256 palette
// entries, rows bottom first padded to four bytes. `bits` other than 8 only changes
// the header field, for files the readers must refuse.
inline std::vector<std::uint8_t> BmpBytes(const Picture& p, int bits = 8) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(p.width) + 3) / 4 * 4;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(p.height);
    std::vector<std::uint8_t> v{'B', 'M'};
    Put32(v, 1078 + imageSize);  // file size
    Put32(v, 0);                 // reserved
    Put32(v, 1078);              // offset of the pixels
    Put32(v, 40);                // info header size
    Put32(v, static_cast<std::uint32_t>(p.width));
    Put32(v, static_cast<std::uint32_t>(p.height));
    Put16(v, 1);                                  // planes
    Put16(v, static_cast<std::uint32_t>(bits));  // bits per pixel
    Put32(v, 0);                                  // no compression
    Put32(v, imageSize);
    Put32(v, 2835);  // 72 dots per inch, both ways
    Put32(v, 2835);
    Put32(v, 256);  // colours used
    Put32(v, 0);    // important colours
    for (const auto& e : p.palette) v.insert(v.end(), {static_cast<std::uint8_t>(e[0] * 4), static_cast<std::uint8_t>(e[1] * 4), static_cast<std::uint8_t>(e[2] * 4), 0});
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width; ++x) v.push_back(p.at(x, y));
        for (std::uint32_t pad = static_cast<std::uint32_t>(p.width); pad < stride; ++pad) v.push_back(0);
    }
    return v;
}

// A colour-mapped TGA: 256 entries of 24 bits, rows top first (descriptor 32).
inline std::vector<std::uint8_t> TgaBytes(const Picture& p) {
    std::vector<std::uint8_t> v{0, 1, 1};  // no id field, colour map present, colour-mapped image
    Put16(v, 0);                           // first colour-map entry
    Put16(v, 256);                         // colour-map length
    v.push_back(24);                       // entry size
    Put16(v, 0);                           // x origin
    Put16(v, 0);                           // y origin
    Put16(v, static_cast<std::uint32_t>(p.width));
    Put16(v, static_cast<std::uint32_t>(p.height));
    v.push_back(8);   // bits per pixel
    v.push_back(32);  // top-left origin
    for (const auto& e : p.palette) v.insert(v.end(), {static_cast<std::uint8_t>(e[0] * 4), static_cast<std::uint8_t>(e[1] * 4), static_cast<std::uint8_t>(e[2] * 4)});
    v.insert(v.end(), p.pixels.begin(), p.pixels.end());
    return v;
}

inline void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The headless display, with a look at the machine each time it hands out a key.
class RecordingDisplay : public HeadlessDisplay {
public:
    std::string Poll(const Machine& machine, int waitMs) override {
        std::string k = HeadlessDisplay::Poll(machine, waitMs);
        if (!k.empty() && onKey) onKey(machine, k);
        return k;
    }
    std::function<void(const Machine&, const std::string&)> onKey;
};

// The message columns (2-61) of a text screen's status line, trailing blanks removed.
inline std::string StatusOf(const TextScreen& t) {
    std::string text = RowText(t, 25).substr(1, 60);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A fresh session working in its own temporary folder.
class OpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        folder = fs::temp_directory_path() / ("zv-ops-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(folder);
        s.machine.folder = folder;
        s.machine.display = &display;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void WriteBmp(const std::string& name, const Picture& p, int bits = 8) { WriteFile(folder / name, BmpBytes(p, bits)); }
    void WriteTga(const std::string& name, const Picture& p) { WriteFile(folder / name, TgaBytes(p)); }

    // The browser as start-up leaves it, listing `type`.
    void Browse(const std::string& type) {
        s.browser.fileType = type;
        DrawMainScreen(s);
        SearchFiles(s, Listed(s.browser).extension);
        DrawMainScreen(s);
        DrawFilePage(s);
        MoveHighlight(s);
    }

    // Puts the cursor on a position, as a loop turn leaves it for a command.
    void PointAt(int page, int slot) {
        s.browser.page = page;
        s.browser.slot = slot;
        s.browser.previousSlot = slot;
        s.browser.currentName = FileNameAt(s.browser, page, slot);
    }

    void Keys(std::initializer_list<std::string> keys) { display.AddKeys(keys); }
    void Keys(const std::vector<std::string>& keys) {
        for (const auto& k : keys) display.AddKey(k);
    }

    // A fresh folder, session and display, for tables of cases in one test.
    void Fresh() {
        TearDown();
        s = Session{};
        display = RecordingDisplay{};
        SetUp();
    }

    // The names in the folder, sorted.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }

    // The picture a file of the folder decodes to through the program's own readers,
    // in a session of its own.
    Picture Decode(const std::string& name) {
        Session r;
        HeadlessDisplay d;
        r.machine.folder = folder;
        r.machine.display = &d;
        d.AddKey("x");  // for a refusal's key wait, so a failing test does not hang
        r.browser.currentName = name;
        const bool bmp = fs::path(name).extension() == ".bmp" || fs::path(name).extension() == ".BMP";
        r.browser.fileType = bmp ? "BMP" : "TGA";
        const bool ok = bmp ? LoadBmp(r) : LoadTga(r);
        EXPECT_TRUE(ok) << name << " was refused";
        Picture p;
        p.width = r.image.width;
        p.height = r.image.height;
        for (std::size_t i = 0; i < 256; ++i) {
            p.palette[i] = {static_cast<std::uint8_t>(r.image.paletteRgb[1][i]), static_cast<std::uint8_t>(r.image.paletteRgb[2][i]),
                            static_cast<std::uint8_t>(r.image.paletteRgb[3][i])};
        }
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) p.pixels.push_back(r.image.pixelRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
        return p;
    }

    std::string Row(int row) const { return RowText(s.machine.text, row); }
    // The status line's message columns (2-61) without the trailing blanks.
    std::string StatusText() const { return StatusOf(s.machine.text); }

    fs::path folder;
    RecordingDisplay display;
    Session s;
};

inline bool SamePixels(const Picture& a, const Picture& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

}  // namespace zv::test
