// SPDX-License-Identifier: MIT
#include "image/bmp_writer.h"

#include "image/formats.h"
#include "image/picture_file.h"

namespace zv {

void SaveBmp(Session& s) { SavePicture(s, FormatOf("BMP")); }

}  // namespace zv
