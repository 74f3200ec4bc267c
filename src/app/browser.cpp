// SPDX-License-Identifier: MIT
#include "app/browser.h"

#include <exception>
#include <memory>
#include <string>

#include "image/formats.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/graphics.h"
#include "platform/listing.h"
#include "platform/quiet_thread.h"
#include "records/session.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"

namespace zv {

namespace {

// The position of a listed name: the name as given, else the one that differs only
// in letter case, as the file services find names.
bool FindName(BrowserState& b, const std::string& name) {
    for (const bool exact : {true, false})
        for (int page = 1; page <= kPages; ++page)
            for (int slot = 1; slot <= kSlots; ++slot) {
                const std::string& listed = FileNameAt(b, page, slot);
                if (listed.empty() || !(exact ? listed == name : EqualIgnoringCase(listed, name))) continue;
                b.page = page;
                b.slot = slot;
                b.previousSlot = slot;
                return true;
            }
    return false;
}

// The first screen, from `listing` when it is given, else from the folder read now.
void StartFrom(Session& s, const std::string& type, const std::string& name,
               std::future<FolderListing>* listing) {
    // Every run starts from the same records: page 1, slot 1, no marks, the BMP list
    // unless the command line named a file of another type.
    s.browser = BrowserState{};
    s.image = ImageStore{};
    s.browser.fileType = type;
    DrawMainScreen(s);
    if (listing != nullptr) {
        const FolderListing listed = listing->get();
        SearchFiles(s, Listed(s.browser).extension, &listed);
    } else {
        SearchFiles(s, Listed(s.browser).extension);
    }
    if (!name.empty()) FindName(s.browser, name);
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

}  // namespace

void StartBrowser(Session& s, const std::string& type, const std::string& name) {
    StartFrom(s, type, name, nullptr);
}

void StartBrowser(Session& s, const std::string& type, const std::string& name,
                  std::future<FolderListing>& listing) {
    StartFrom(s, type, name, &listing);
}

std::future<FolderListing> StartListing(const std::filesystem::path& folder, const std::string& type) {
    BrowserState fresh;
    fresh.fileType = type;
    auto made = std::make_shared<std::promise<FolderListing>>();
    std::future<FolderListing> listing = made->get_future();
    // A quiet thread: every signal stays with the main thread, which owns the terminal.
    StartQuietThread([made, folder, extension = std::string(Listed(fresh).extension)] {
        try {
            made->set_value(ListForPages(folder, extension, ""));
        } catch (...) {
            made->set_exception(std::current_exception());
        }
    }).detach();
    return listing;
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
