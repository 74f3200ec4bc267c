/*
 * Hands the session to the BMP or TGA loader by the listed file type, refusing others, and paints
 * a command's closing message.
 */
#include "view/view_load.h"

#include "records/session.h"
#include "image/bmp_reader.h"
#include "image/tga_reader.h"
#include "ui/main_screen.h"

namespace zv {

bool LoadImageForView(Session& s) {
    if (s.browser.fileType == "BMP") return LoadBmp(s);
    if (s.browser.fileType == "TGA") return LoadTga(s);
    return false;
}

void ShowStatusText(Session& s, const char* text) {
    SetStatusMessage(s.browser, text);
    ShowStatus(s);
}

}  // namespace zv
