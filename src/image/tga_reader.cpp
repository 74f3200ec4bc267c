// SPDX-License-Identifier: MIT
#include "image/tga_reader.h"

#include "image/formats.h"
#include "image/picture_file.h"

namespace zv {

// Sets neither packedSize nor unpackedSize: after a TGA load they keep what an
// earlier file or operation left, as the file information box sets its own.
bool LoadTga(Session& s) { return LoadPicture(s, FormatOf("TGA")); }

}  // namespace zv
