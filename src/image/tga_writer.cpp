// SPDX-License-Identifier: MIT
#include "image/tga_writer.h"

#include "image/formats.h"
#include "image/picture_file.h"

namespace zv {

// Every header byte is set from the row's layout; unlike the BMP writer nothing is
// carried over from an earlier header. Header cells 19 to 54 are left as they are.
void SaveTga(Session& s) { SavePicture(s, FormatOf("TGA")); }

}  // namespace zv
