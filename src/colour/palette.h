// SPDX-License-Identifier: MIT
#pragma once
// Palette entries, below both the records and the codecs: the entry a picture file
// gives (three 8-bit components, kept exactly) and the entry the VGA adapter holds
// (three 6-bit components, 0-63). The 6-bit entry of a file's colour is derived from
// its 8-bit one (each component / 4); an entry that only the adapter had (a snapshot's
// palette, a colour made by the gray scale) becomes 8-bit by component * 4.
#include <array>
#include <cstdint>
#include <optional>

namespace zv {

class PaletteEntry6 {
   public:
    constexpr PaletteEntry6() = default;  // black

    // From 6-bit components; nothing when any of them lies outside 0-63.
    static constexpr std::optional<PaletteEntry6> FromComponents(int blue, int green, int red) {
        if (!InRange(blue) || !InRange(green) || !InRange(red)) return std::nullopt;
        return PaletteEntry6(blue, green, red);
    }

    constexpr int blue() const { return blue_; }
    constexpr int green() const { return green_; }
    constexpr int red() const { return red_; }
    // The packed value the adapter takes: blue * 65536 + green * 256 + red.
    constexpr std::int32_t Packed() const { return blue_ * 65536 + green_ * 256 + red_; }

    constexpr bool operator==(const PaletteEntry6&) const = default;

   private:
    friend struct PaletteEntry;
    constexpr PaletteEntry6(int blue, int green, int red)
        : blue_(static_cast<std::uint8_t>(blue)),
          green_(static_cast<std::uint8_t>(green)),
          red_(static_cast<std::uint8_t>(red)) {}
    static constexpr bool InRange(int v) { return v >= 0 && v <= 63; }

    std::uint8_t blue_ = 0, green_ = 0, red_ = 0;
};

// An entry as a picture file holds it. Every byte triple is a valid entry.
struct PaletteEntry {
    std::uint8_t blue = 0, green = 0, red = 0;

    static constexpr PaletteEntry FromBytes(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
        return {blue, green, red};
    }
    // From a 5-bit component triple (15- and 16-bit colour maps), widened to 8 bits as
    // (v << 3) | (v >> 2), the usual convention: 31 becomes 255.
    static constexpr PaletteEntry FromFiveBit(int blue, int green, int red) {
        auto eight = [](int v) { return static_cast<std::uint8_t>(((v & 31) << 3) | ((v & 31) >> 2)); };
        return {eight(blue), eight(green), eight(red)};
    }
    static constexpr PaletteEntry Gray(std::uint8_t level) { return {level, level, level}; }
    // An adapter's entry as file bytes: each component * 4, as the snapshot's palette
    // file and the gray scale have always been written.
    static constexpr PaletteEntry Expanded(const PaletteEntry6& e) {
        return {static_cast<std::uint8_t>(e.blue() * 4), static_cast<std::uint8_t>(e.green() * 4),
                static_cast<std::uint8_t>(e.red() * 4)};
    }

    // The adapter's entry for this colour: each component / 4, so 255 becomes 63.
    constexpr PaletteEntry6 Vga() const { return PaletteEntry6(blue >> 2, green >> 2, red >> 2); }

    constexpr bool operator==(const PaletteEntry&) const = default;
};

using Palette = std::array<PaletteEntry, 256>;
using Palette6 = std::array<PaletteEntry6, 256>;

// The palette of an 8-bit gray image: entry i is the gray level i.
constexpr Palette GrayRamp() {
    Palette p{};
    for (int i = 0; i < 256; ++i)
        p[static_cast<std::size_t>(i)] = PaletteEntry::Gray(static_cast<std::uint8_t>(i));
    return p;
}

}  // namespace zv
