#pragma once
// Small image files built in code for the view commands, in the layouts the readers
// take: BMP (54-byte header, 256 x 4-byte palette, rows bottom first, no padding),
// colour-mapped TGA (18-byte header, 256 x 3-byte map, rows top first) and the BSV
// snapshot with its PAL palette text.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zv::test {

using PixelFn = std::function<int(int x, int y)>;

inline void PutLe(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) v[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Palette entry i as file bytes (blue, green, red): 6-bit components times 4.
inline std::uint8_t FileComponent(int i, int component) {
    const int six[3] = {i % 64, i / 4, 63 - i % 64};  // blue, green, red
    return static_cast<std::uint8_t>(six[component] * 4);
}

inline std::vector<std::uint8_t> MakeBmp(int w, int h, const PixelFn& pixel) {
    std::vector<std::uint8_t> f(54, 0);
    f[0] = 'B';                                   // signature
    f[1] = 'M';
    const auto size = static_cast<std::uint32_t>(54 + 1024 + w * h);
    PutLe(f, 2, size, 4);                         // file size
    PutLe(f, 10, 54 + 1024, 4);                   // pixel data offset
    PutLe(f, 14, 40, 4);                          // info header size
    PutLe(f, 18, static_cast<std::uint32_t>(w), 4);
    PutLe(f, 22, static_cast<std::uint32_t>(h), 4);
    PutLe(f, 26, 1, 2);                           // planes
    PutLe(f, 28, 8, 2);                           // bits per pixel
    for (int i = 0; i < 256; ++i) {               // blue, green, red, reserved
        for (int c = 0; c < 3; ++c) f.push_back(FileComponent(i, c));
        f.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) f.push_back(static_cast<std::uint8_t>(pixel(x, y)));
    return f;
}

inline std::vector<std::uint8_t> MakeTga(int w, int h, const PixelFn& pixel) {
    std::vector<std::uint8_t> f(18, 0);
    f[1] = 1;                                      // colour-map type: a map is present
    f[2] = 1;                                      // image type: uncompressed colour-mapped
    PutLe(f, 5, 256, 2);                           // colour-map length
    f[7] = 24;                                     // colour-map entry size
    PutLe(f, 12, static_cast<std::uint32_t>(w), 2);
    PutLe(f, 14, static_cast<std::uint32_t>(h), 2);
    f[16] = 8;                                     // pixel depth
    f[17] = 0x20;                                  // descriptor: top row first
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) f.push_back(FileComponent(i, c));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f.push_back(static_cast<std::uint8_t>(pixel(x, y)));
    return f;
}

// A memory-image file (mark 253, segment, offset, length) around a grab.
inline std::vector<std::uint8_t> MakeBsv(const std::vector<std::uint8_t>& grab) {
    std::vector<std::uint8_t> f(7, 0);
    f[0] = 253;
    PutLe(f, 5, static_cast<std::uint32_t>(grab.size()), 2);
    f.insert(f.end(), grab.begin(), grab.end());
    return f;
}

inline std::string MakePal(int colourMode) {
    std::string text = std::to_string(colourMode) + "\r\n";
    for (int i = 0; i < 256; ++i) {
        text += std::to_string(FileComponent(i, 0) / 4) + "," + std::to_string(FileComponent(i, 1) / 4) + "," +
                std::to_string(FileComponent(i, 2) / 4) + "\r\n";
    }
    return text;
}

}  // namespace zv::test
