// SPDX-License-Identifier: MIT
// What the commands that write files (F6, F7, F8) say on the status line when done.
#include "ops/written_files.h"

#include "image/formats.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "records/session.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"
#include "ui/tags.h"
#include "view/status_text.h"

namespace zv {

std::string WrittenText(const Session& s, const ImageFormat& target) {
    // The snapshot writer names its palette file last; the snapshot beside it has the
    // same base name.
    std::string name = s.browser.currentName;
    if (target.snapshot) {
        const std::string base = name.substr(0, name.rfind('.'));
        name = base + "." + target.extension + " and " + name;
    }
    return "Written " + Utf8ToCp437(name);
}

bool RefuseSnapshot(Session& s) {
    if (!Listed(s.browser).snapshot) return false;
    // Every type read as a picture is named, from the table, so that the text stays
    // true as types are added.
    std::string types;
    for (const ImageFormat& f : ImageFormats()) {
        if (f.readable && !f.snapshot) types += (types.empty() ? "" : ", ") + std::string(f.type);
    }
    const std::string text = "Gray scale and scale are for " + types + " files";
    ShowStatusText(s, text.c_str());
    return true;
}

void ListCopy(Session& s, const std::string& source) {
    // The copy is put in place before it is named, so a full disk is said instead.
    CloseAll(s.machine);
    const std::string written = WrittenText(s, Listed(s.browser));
    // A copy whose name sorts first moves every name on: the cursor stays on the file
    // the copy was made of, so the next command is about that file again.
    ListAgain(s, source);
    ShowStatusText(s, written.c_str());
}

void ListAgain(Session& s, const std::string& name) {
    DrawMainScreen(s);
    SearchFiles(s, Listed(s.browser).extension);
    if (PutCursorOn(s.browser, name)) DrawFilePage(s);
    s.browser.previousSlot = s.browser.slot;
    MoveHighlight(s);
}

}  // namespace zv
