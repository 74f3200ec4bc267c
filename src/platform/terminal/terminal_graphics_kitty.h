// SPDX-License-Identifier: MIT
#pragma once
// The kitty graphics protocol for the VGA framebuffer: the picture is sent as RGB
// pixels of exactly the size it is shown at (so the terminal scales nothing),
// compressed, in chunks, with the terminal's replies switched off.
#include <cstdint>
#include <string>

#include "platform/terminal/terminal_graphics_sixel.h"

namespace zv {

// Transmits and shows the picture scaled to outWidth x outHeight as image `id` at
// the cursor, replacing an earlier image of that id; the cursor does not move.
void EncodeKitty(const IndexedPicture& picture, int outWidth, int outHeight, std::uint32_t id,
                 std::string& out);

// Deletes image `id`, its placements and its data.
std::string KittyDelete(std::uint32_t id);

}  // namespace zv
