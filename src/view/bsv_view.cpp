// SPDX-License-Identifier: MIT
// The snapshot view: a BSV grab put back on the screen in one piece.
#include "image/codecs/snapshot_format.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/vga_modes.h"
#include "records/session.h"
#include "view/full_view.h"
#include "view/status_text.h"

namespace zv {
namespace {

// The text for a snapshot that cannot be shown, or nullptr when it can. Checked
// before the mode switch, so a refused snapshot never leaves the text screen.
const char* SnapshotFault(const ImageStore& image) {
    const int mode = ModeForColourMode(image.colourMode);
    if (mode == 0) return "Snapshot has an unknown colour mode";
    if (!GrabFitsScreen(image.grabBuffer, mode, image.grabBuffer.size()))
        return "Snapshot does not fit the screen";
    return nullptr;
}

}  // namespace

bool ShowBsvView(Session& s) {
    Machine& m = s.machine;
    s.browser.aborted = 0;
    if (const char* fault = SnapshotFault(s.image)) {
        ShowStatusText(s, fault);
        return false;
    }
    SetScreenMode(m, ModeForColourMode(s.image.colourMode));
    SetPalette(m, s.image.paletteDac);
    PutGrab(m, 0, 0, s.image.grabBuffer);
    Beep(m);
    return true;
}

}  // namespace zv
