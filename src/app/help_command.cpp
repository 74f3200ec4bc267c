// SPDX-License-Identifier: MIT
// F1. The one place that says what every key does: a key added anywhere is a row of
// one of the lists below.
#include "app/help_command.h"

#include <string>

#include "image/formats.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "records/session.h"
#include "ui/file_page.h"
#include "ui/help_screen.h"
#include "ui/main_screen.h"

namespace zv {
namespace {

// "BMP, TGA and BSV": the type codes of the rows that have a reader, or a writer.
std::string TypeList(bool (*has)(const ImageFormat&)) {
    std::vector<std::string> types;
    for (const ImageFormat& f : ImageFormats())
        if (has(f)) types.emplace_back(f.type);
    std::string list;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i > 0) list += i + 1 == types.size() ? " and " : ", ";
        list += types[i];
    }
    return list;
}

std::string DigitKeys() {
    const std::string last = std::to_string(key::kDigitFunctionKeys);
    return "Esc then 1-" + last + ", or Alt+1-" + last + ": F1-F" + last;
}

}  // namespace

HelpPage BrowserHelp() {
    HelpPage page;
    page.left = {
        {"", "The browser"},
        {"Arrows", "move the cursor"},
        {"PgUp PgDn", "previous page, next page"},
        {"Enter", "view at full size"},
        {"F1", "this help"},
        {"F2", "file information"},
        {"F3", "Mask: the type listed"},
        {"F4", "preview at a scale"},
        {"F5", "quick view, coarse first"},
        {"F6", "convert the tagged files;"},
        {" ", "none tagged: the cursor's"},
        {"F7", "gray copy, g_NAME"},
        {"F8", "smaller copy, s_NAME"},
        {"T U", "tag, untag (not for BSV)"},
        {"D", "delete the file (then Y)"},
        {"/", "list names like a pattern"},
        {"Esc", "quit (then Y)"},
    };
    page.right = {
        {"", "The views"},
        {"Esc", "stop the drawing"},
        {"Right PgDn", "the next file (full view)"},
        {"Left PgUp", "the previous file"},
        {"Other keys", "back to the browser"},
        {"", "Dialogs and prompts"},
        {"Up Down", "choose"},
        {"Enter", "take it"},
        {"Esc", "leave, doing nothing"},
        {"", "Crop editor (F6 on a BSV file)"},
        {"1 2 3", "move corner 1, 2, or all"},
        {"Arrows", "move it by the step"},
        {"+ -", "a larger, a smaller step"},
        {"Enter", "crop; Esc leaves"},
        {"", DigitKeys()},
        {"", "Mouse: a click on a key or a name,"},
        {"", "a double click views, the wheel pages"},
    };
    const std::string read = TypeList([](const ImageFormat& f) { return f.readable; });
    const std::string written = TypeList([](const ImageFormat& f) { return f.writable; });
    page.notes = {
        read == written ? "Types read and written: " + read + "."
                        : "Types read: " + read + "; written: " + written + ".",
        "Outputs go beside their sources; one of the listed type rewrites its source.",
        "A listing holds the first 800 names of the folder; / narrows it.",
    };
    return page;
}

void HelpCommand(Session& s) {
    // The status line comes back as it was: help changes nothing.
    const std::string status = s.browser.statusMessage;
    DrawHelpScreen(s, BrowserHelp());
    WaitForKey(s.machine);
    s.browser.lastKey.clear();  // the key only ends the help
    DrawMainScreen(s);
    DrawFilePage(s);
    MoveHighlight(s);
    s.browser.statusMessage = status;
    ShowStatus(s);
}

}  // namespace zv
