#pragma once
// What every writer takes from the store: the picture's size, kept within the largest
// image the readers accept so that a caller's mistake never reads outside the rows.
#include <algorithm>
#include <cstdint>

#include "records/image_store.h"

namespace zv {

inline int WrittenWidth(const ImageStore& s) { return std::clamp(s.width, 0, kMaxWidth); }
inline int WrittenHeight(const ImageStore& s) { return std::clamp(s.height, 0, kMaxHeight); }

}  // namespace zv
