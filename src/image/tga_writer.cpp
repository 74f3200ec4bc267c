#include "image/tga_writer.h"

#include <algorithm>

#include "image/codecs/tga_format.h"
#include "image/output_name.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "records/session.h"
#include "ui/main_screen.h"

namespace zv {

// Every header byte is set here; unlike the BMP writer nothing is carried over from
// an earlier header. Header cells 19 to 54 are left as they are.
void SaveTga(Session& s) {
    MakeOutputName(s, "", ".tga");
    SetStatusMessage(s.browser, "Saving " + Utf8ToCp437(s.browser.currentName));
    ShowStatus(s);

    const std::vector<std::uint8_t> header = BuildTgaHeader(s.image);
    for (std::size_t n = 1; n <= tga::kHeaderSize; ++n) s.image.headerBytes[n] = header[n - 1];
    const int h = std::clamp(s.image.height, 0, kMaxHeight);

    Machine& m = s.machine;
    OpenBinaryOut(m, s.browser.currentName);
    WriteAt(m, 1, header);
    std::vector<std::uint8_t> row;
    for (int y = 0; y < h; ++y) {
        row.clear();
        AppendTgaRow(row, s.image, y);  // top row first
        WriteAt(m, LastPosition(m) + 1, row);
        ShowRowProgress(s, y, h);
    }
    CloseAll(m);
}

}  // namespace zv
