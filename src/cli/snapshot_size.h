// SPDX-License-Identifier: MIT
#pragma once
// The size of the snapshot in the store's grab buffer, from the grab's two words in
// the mode of its colour mode.
#include "platform/vga_modes.h"
#include "records/image_store.h"

namespace zv {

struct SnapshotSize {
    int width = 0;
    int height = 0;
};

inline SnapshotSize SizeOfSnapshot(const ImageStore& im) {
    const GrabSize size = GrabSizeOf(im.grabBuffer, ModeForColourMode(im.colourMode == 1 ? 1 : 0));
    return {static_cast<int>(size.width), static_cast<int>(size.height)};
}

}  // namespace zv
