#pragma once
// The size of the snapshot in the store's grab buffer, from the grab's two words.
#include "records/image_store.h"

namespace zv {

struct SnapshotSize {
    int width = 0;
    int height = 0;
};

// The first word is the bit width of a row in one plane: 8 per pixel in the
// 256-colour mode (colour mode 1), 1 per pixel in each of the four planes of the
// 16-colour mode.
inline SnapshotSize SizeOfSnapshot(const ImageStore& im) {
    const int bits = im.grabBuffer[0] | im.grabBuffer[1] << 8;
    const int rows = im.grabBuffer[2] | im.grabBuffer[3] << 8;
    return {im.colourMode == 1 ? bits / 8 : bits, rows};
}

}  // namespace zv
