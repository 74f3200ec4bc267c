// SPDX-License-Identifier: MIT
#include <string>

#include "app/browser.h"
#include "app/command_table.h"
#include "app/mouse_meaning.h"
#include "image/formats.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/service_error.h"
#include "records/session.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"

namespace zv {
namespace {

// After a failed file or display service: unfinished writes are discarded, the
// browser is back on the text screen with its page and cursor, and the status line
// says what failed and on which file. The user goes on from there. A file that was
// not found has most likely gone from outside since the last listing: the list is
// read again, so its name is not left to fail a second time.
void RecoverFrom(Session& s, const ServiceError& error) {
    AbandonAll(s.machine);
    DrawMainScreen(s);
    bool listed = false;
    if (error.message() == kFileNotFound) {
        try {
            SearchFiles(s, Listed(s.browser).extension);
            listed = true;
        } catch (const ServiceError&) {
            // The folder cannot be listed either: the page stays as it was.
        }
    }
    if (!listed) DrawFilePage(s);
    s.browser.previousSlot = s.browser.slot;
    MoveHighlight(s);
    ShowFailure(s, error);
    s.browser.lastKey.clear();
}

}  // namespace

bool RunCommands(Session& s) {
    for (const CommandRow& row : CommandTable()) {
        if (!row.applies(s)) continue;
        switch (row.run(s)) {
            case AfterCommand::NextRow:
                break;
            case AfterCommand::EndTurn:
                return true;
            case AfterCommand::Quit:
                return false;
        }
    }
    return true;
}

bool RunTurn(Session& s) {
    BrowserState& b = s.browser;
    try {
        // Closing puts the files a command finished writing in place; that too can
        // fail (a full disk), and is then reported like a failed command.
        CloseAll(s.machine);
        // A mouse action becomes the key it means here (a click on a name has moved
        // the cursor by then).
        b.lastKey = BrowserKeyOf(s, PollKey(s.machine));
        // A closed window ends the program between commands as Esc and Y would,
        // without asking.
        if (s.machine.display != nullptr && s.machine.display->CloseRequested()) return false;
        b.previousSlot = b.slot;
        b.currentName = FileNameAt(b, b.page, b.slot);
        return RunCommands(s);
    } catch (const ServiceError& error) {
        RecoverFrom(s, error);
    }
    return true;
}

}  // namespace zv
