// The snapshot view: a BSV grab put back on the screen in one piece.
#include <cstdint>

#include "records/session.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "view/full_view.h"
#include "view/view_load.h"

namespace zv {
namespace {

struct Screen {
    int mode, width, height;
};

int GrabWord(const ImageStore& image, std::size_t at) {
    return image.grabBuffer[at] | image.grabBuffer[at + 1] << 8;
}

// The text for a snapshot that cannot be shown, or nullptr when it can. Checked
// before the mode switch, so a refused snapshot never leaves the text screen.
const char* SnapshotFault(const ImageStore& image, Screen screen) {
    if (image.colourMode != 0 && image.colourMode != 1) return "Snapshot has an unknown colour mode";
    // The first word is the bit width of a row in one plane: 8 per pixel in the
    // 256-colour mode, 1 per pixel in each of the four planes of the 16-colour mode.
    const int bits = GrabWord(image, 0);
    const int width = screen.mode == 13 ? bits / 8 : bits;
    const int height = GrabWord(image, 2);
    if (width > screen.width || height > screen.height ||
        GrabSize(screen.mode, width, height) > image.grabBuffer.size()) {
        return "Snapshot does not fit the screen";
    }
    return nullptr;
}

}  // namespace

bool ShowBsvView(Session& s) {
    Machine& m = s.machine;
    s.browser.aborted = 0;
    const Screen screen = s.image.colourMode == 1 ? Screen{13, 320, 200} : Screen{12, 640, 480};
    if (const char* fault = SnapshotFault(s.image, screen)) {
        ShowStatusText(s, fault);
        return false;
    }
    SetScreenMode(m, screen.mode);
    SetPalette(m, s.image.paletteDac);
    PutGrab(m, 0, 0, s.image.grabBuffer);
    Beep(m);
    return true;
}

}  // namespace zv
