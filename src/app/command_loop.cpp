#include <string>

#include "app/browser.h"
#include "app/command_table.h"
#include "records/session.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/service_error.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"

namespace zv {
namespace {

// After a failed file or display service: unfinished writes are discarded, the
// browser is back on the text screen with its page and cursor, and the status line
// says what failed and on which file. The user goes on from there.
void RecoverFrom(Session& s, const ServiceError& error) {
    AbandonAll(s.machine);
    DrawMainScreen(s);
    DrawFilePage(s);
    MoveHighlight(s);
    ShowFailure(s, error);
    s.browser.lastKey.clear();
}

}  // namespace

bool RunTurn(Session& s) {
    BrowserState& b = s.browser;
    try {
        // Closing puts the files a command finished writing in place; that too can
        // fail (a full disk), and is then reported like a failed command.
        CloseAll(s.machine);
        b.lastKey = PollKey(s.machine);
        // A closed window ends the program between commands as Esc and Y would,
        // without asking.
        if (s.machine.display != nullptr && s.machine.display->CloseRequested()) return false;
        b.previousSlot = b.slot;
        b.currentName = FileNameAt(b, b.page, b.slot);
        for (const CommandRow& row : CommandTable()) {
            if (!row.applies(s)) continue;
            switch (row.run(s)) {
                case AfterCommand::NextRow: break;
                case AfterCommand::EndTurn: return true;
                case AfterCommand::Quit: return false;
            }
        }
    } catch (const ServiceError& error) {
        RecoverFrom(s, error);
    }
    return true;
}

}  // namespace zv
