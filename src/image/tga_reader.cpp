#include "image/tga_reader.h"

#include "app/session.h"
#include "image/image_file.h"
#include "image/tga_format.h"
#include "ui/main_screen.h"
#include "platform/cp437.h"

namespace zv {

// Sets neither packedSize nor unpackedSize: after a TGA load they keep what an
// earlier file or operation left, as the file information box sets its own.
bool LoadTga(Session& s) {
    SetStatusMessage(s.browser, "Loading " + Utf8ToCp437(s.browser.currentName));
    ShowStatus(s);
    const ImageFile f = ReadImageFile(s.machine, s.browser.currentName);
    const DecodeResult r = DecodeTga(f.bytes);
    StoreHeaderCells(s.image, f.bytes, tga::kHeaderSize);
    StoreHeaderFields(s.image, r.fields);
    s.image.colourMode = 0;
    if (!r.accepted()) {
        ShowUnsupported(s);
        return false;
    }
    StorePicture(s, *r.image);
    return true;
}

}  // namespace zv
