#pragma once
// What both writers take from the store: the picture's size, kept within the largest
// image the readers accept so that a caller's mistake never reads outside the rows,
// and the palette components as the 8-bit bytes of a file.
#include <algorithm>
#include <cstdint>

#include "records/image_store.h"

namespace zv {

inline int WrittenWidth(const ImageStore& s) { return std::clamp(s.width, 0, kMaxWidth); }
inline int WrittenHeight(const ImageStore& s) { return std::clamp(s.height, 0, kMaxHeight); }

inline std::uint8_t PaletteByte(std::int16_t component) {
    return static_cast<std::uint8_t>(std::clamp<int>(component, 0, 63) * 4);
}

}  // namespace zv
