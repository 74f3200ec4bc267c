#pragma once
// One palette entry as the VGA adapter holds it: three 6-bit components (0-63).
// An entry can only be made through the factories below, so every entry that
// exists is in range: file bytes are reduced by dividing by 4, and components that
// come from elsewhere (a palette text file) are checked.
#include <array>
#include <cstdint>
#include <optional>

namespace zv {

class PaletteEntry6 {
   public:
    constexpr PaletteEntry6() = default;  // black

    // From 8-bit file bytes: each component is byte / 4, so 255 becomes 63.
    static constexpr PaletteEntry6 FromBytes(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
        return PaletteEntry6(blue >> 2, green >> 2, red >> 2);
    }
    // From 6-bit components; nothing when any of them lies outside 0-63.
    static constexpr std::optional<PaletteEntry6> FromComponents(int blue, int green, int red) {
        if (!InRange(blue) || !InRange(green) || !InRange(red)) return std::nullopt;
        return PaletteEntry6(blue, green, red);
    }
    // From a 5-bit component triple (15- and 16-bit colour maps). The 5 bits are
    // widened to 8 as (v << 3) | (v >> 2), the usual convention, then reduced to 6.
    static constexpr PaletteEntry6 FromFiveBit(int blue, int green, int red) {
        auto six = [](int v) { return ((v & 31) << 1) | ((v & 31) >> 4); };
        return PaletteEntry6(six(blue), six(green), six(red));
    }
    static constexpr PaletteEntry6 Gray(std::uint8_t level) { return FromBytes(level, level, level); }

    constexpr int blue() const { return blue_; }
    constexpr int green() const { return green_; }
    constexpr int red() const { return red_; }
    // The packed value the adapter takes: blue * 65536 + green * 256 + red.
    constexpr std::int32_t Packed() const { return blue_ * 65536 + green_ * 256 + red_; }

    constexpr bool operator==(const PaletteEntry6&) const = default;

   private:
    constexpr PaletteEntry6(int blue, int green, int red)
        : blue_(static_cast<std::uint8_t>(blue)),
          green_(static_cast<std::uint8_t>(green)),
          red_(static_cast<std::uint8_t>(red)) {}
    static constexpr bool InRange(int v) { return v >= 0 && v <= 63; }

    std::uint8_t blue_ = 0, green_ = 0, red_ = 0;
};

using Palette6 = std::array<PaletteEntry6, 256>;

// The palette of an 8-bit gray image: entry i is the gray level i.
constexpr Palette6 GrayRamp() {
    Palette6 p{};
    for (int i = 0; i < 256; ++i)
        p[static_cast<std::size_t>(i)] = PaletteEntry6::Gray(static_cast<std::uint8_t>(i));
    return p;
}

}  // namespace zv
