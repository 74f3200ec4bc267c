// SPDX-License-Identifier: MIT
#include "app/file_type_dialog.h"

#include <vector>

#include "image/formats.h"
#include "records/session.h"
#include "ui/menu_dialog.h"

namespace zv {

// Builds the menu from the listed formats and turns the chosen row back into a type through that
// same vector.
bool ChooseFileType(Session& s) {
    const std::vector<const ImageFormat*> formats = ListedFormats();
    int listed = 0;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // Menu rows count from 1, so formats[0] is row 1; 0 stays when no format matches.
        if (s.browser.fileType == formats[i]->type) listed = static_cast<int>(i) + 1;
    }
    if (!RunMenuDialog(s, "File Type", MenuTexts(formats), listed)) return false;
    s.browser.fileType = formats[static_cast<std::size_t>(s.browser.menuRow - 1)]->type;
    return true;
}

}  // namespace zv
