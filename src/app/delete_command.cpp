// SPDX-License-Identifier: MIT
#include "app/delete_command.h"

#include "app/prompt_key.h"
#include "image/formats.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/service_error.h"
#include "records/session.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"

namespace zv {
namespace {

// What fits between "Delete " and " (Y/N)" on the status line.
constexpr std::size_t kShownName = kStatusWidth - 7 - 6;

}  // namespace

bool DeleteCommand(Session& s) {
    BrowserState& b = s.browser;
    // The whole name, so the user confirms the very file that goes even when the grid
    // shows it shortened; only a name too long for the line is cut, so that the
    // answers always show.
    std::string shown = Utf8ToCp437(b.currentName);
    if (shown.size() > kShownName) shown = shown.substr(0, kShownName - 1) + "~";
    SetStatusMessage(b, "Delete " + shown + " (Y/N)");
    ShowStatus(s);

    WaitForAnswer(s);
    UpperCaseKey(s);
    if (b.lastKey != "Y") {
        SetStatusMessage(b, "");
        ShowStatus(s);
        return false;
    }

    try {
        DeleteFile(s.machine, b.currentName);
    } catch (const ServiceError&) {
        // The name may have gone from outside: the list is searched again, with the
        // cursor kept where it was as far as the list still reaches, before the
        // command loop shows the message over the page.
        SearchFiles(s, Listed(s.browser).extension);
        throw;
    }
    if (b.slot != 1) --b.slot;
    SetStatusMessage(b, "");
    ShowStatus(s);
    DrawMainScreen(s);
    SearchFiles(s, Listed(s.browser).extension);
    MoveHighlight(s);
    return true;
}

}  // namespace zv
