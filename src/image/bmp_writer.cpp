#include "image/bmp_writer.h"

#include <algorithm>

#include "image/codecs/bmp_format.h"
#include "image/output_name.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "records/session.h"
#include "ui/main_screen.h"

namespace zv {

// Writes through the file services, which build the file beside the target and put
// it in place only when it is complete: a failure leaves any old file whole.
void SaveBmp(Session& s) {
    MakeOutputName(s, "", ".bmp");
    SetStatusMessage(s.browser, "Saving " + Utf8ToCp437(s.browser.currentName));
    ShowStatus(s);
    if (s.image.bitsPerPixel == 0) s.image.bitsPerPixel = 8;

    const std::vector<std::uint8_t> header = BuildBmpHeader(s.image);
    const int h = std::clamp(s.image.height, 0, kMaxHeight);
    const auto stride = BmpStride(static_cast<std::uint64_t>(std::clamp(s.image.width, 0, kMaxWidth)));
    s.image.packedSize = static_cast<std::int32_t>(header.size() + stride * static_cast<std::uint64_t>(h));
    for (std::size_t n = 1; n <= bmp::kHeaderCells; ++n) s.image.headerBytes[n] = header[n - 1];

    Machine& m = s.machine;
    OpenBinaryOut(m, s.browser.currentName);
    WriteAt(m, 1, header);
    std::vector<std::uint8_t> row;
    for (int y = 0; y < h; ++y) {
        row.clear();
        AppendBmpRow(row, s.image, h - 1 - y);  // bottom row first
        WriteAt(m, LastPosition(m) + 1, row);
        ShowRowProgress(s, y, h);
    }
    CloseAll(m);
}

}  // namespace zv
