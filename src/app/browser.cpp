#include "app/browser.h"

#include <string>

#include "image/formats.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "records/session.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"

namespace zv {

void StartBrowser(Session& s) {
    // Every run starts from the same records: the BMP list, page 1, slot 1, no marks.
    s.browser = BrowserState{};
    s.image = ImageStore{};
    DrawMainScreen(s);
    SearchFiles(s, Listed(s.browser).extension);
    MoveHighlight(s);
    // Drawn once more so the status line shows the title again, which the search
    // emptied; unless the search had something to say (a list cut at 800 names).
    const std::string searchMessage = s.browser.statusMessage;
    DrawMainScreen(s);
    DrawFilePage(s);
    MoveHighlight(s);
    if (searchMessage != std::string(kStatusWidth, ' ')) {
        s.browser.statusMessage = searchMessage;
        ShowStatus(s);
    }
}

void ExitBrowser(Session& s) {
    SetScreenMode(s.machine, 0);
    SetColour(s.machine, 7, 0);
    ClearScreen(s.machine);
}

void RunBrowser(Session& s) {
    StartBrowser(s);
    while (RunTurn(s)) {
    }
    ExitBrowser(s);
}

}  // namespace zv
