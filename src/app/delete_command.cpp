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

bool DeleteCommand(Session& s) {
    BrowserState& b = s.browser;
    // The whole name, as the grid would fill it, so the user confirms the very file
    // that goes, even when the grid shows it shortened.
    std::string shown = Utf8ToCp437(b.currentName);
    if (shown.size() < static_cast<std::size_t>(kNameWidth)) shown.resize(kNameWidth, ' ');
    SetStatusMessage(b, "Delete " + shown);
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
