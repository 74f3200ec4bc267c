// SPDX-License-Identifier: MIT
#pragma once
// What every writer takes from the store: the picture's size, kept within the largest
// image the readers accept so that a caller's mistake never reads outside the rows;
// and the layout of a written file, which the one writer (image/picture_file.h) and
// the fuzz targets' round trips follow.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "records/image_store.h"

namespace zv {

inline int WrittenWidth(const ImageStore& s) { return std::clamp(s.width, 0, kMaxWidth); }
inline int WrittenHeight(const ImageStore& s) { return std::clamp(s.height, 0, kMaxHeight); }

// A file as its header (with the palette), its rows and what follows them. A format
// whose library builds the file whole gives it as the header and no rows.
struct FileLayout {
    std::vector<std::uint8_t> (*header)(const ImageStore& s) = nullptr;
    // Appends stored row `y` of the store (row 0 on top).
    void (*row)(std::vector<std::uint8_t>& out, const ImageStore& s, int y) = nullptr;
    bool bottomFirst = false;  // the file stores the bottom row first
    std::vector<std::uint8_t> (*trailer)(const ImageStore& s) = nullptr;
};

// The whole file of a layout, as the writer writes it.
inline std::vector<std::uint8_t> BuildFile(const FileLayout& layout, const ImageStore& s) {
    std::vector<std::uint8_t> out = layout.header(s);
    const int h = WrittenHeight(s);
    if (layout.row != nullptr)
        for (int k = 0; k < h; ++k) layout.row(out, s, layout.bottomFirst ? h - 1 - k : k);
    if (layout.trailer != nullptr) {
        const std::vector<std::uint8_t> end = layout.trailer(s);
        out.insert(out.end(), end.begin(), end.end());
    }
    return out;
}

}  // namespace zv
