#pragma once
// The load step the commands share: the reader of the listed type fills the store.
#include "records/session.h"
#include "image/bmp_reader.h"
#include "image/tga_reader.h"

namespace zv {

// LoadBmp for a BMP list, LoadTga for a TGA list. Returns false when the reader
// refused the file (it has shown its message and waited for a key) and for a BSV
// list, which has no reader here: the store then holds no image of this file.
inline bool LoadStep(Session& s) {
    if (s.browser.fileType == "BMP") return LoadBmp(s);
    if (s.browser.fileType == "TGA") return LoadTga(s);
    return false;
}

}  // namespace zv
