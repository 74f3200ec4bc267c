#include "image/tga_reader.h"

#include "image/codecs/tga_format.h"
#include "image/image_file.h"
#include "records/session.h"

namespace zv {

// Sets neither packedSize nor unpackedSize: after a TGA load they keep what an
// earlier file or operation left, as the file information box sets its own.
bool LoadTga(Session& s) {
    const ImageFile f = ReadForLoad(s);
    const DecodeResult r = DecodeTga(f.bytes);
    s.image.colourMode = 0;
    return KeepDecode(s, f, r, tga::kHeaderSize);
}

}  // namespace zv
