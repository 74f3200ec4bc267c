// SPDX-License-Identifier: MIT
#include "ui/file_page.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/listing.h"
#include "platform/machine.h"
#include "records/session.h"
#include "ui/main_screen.h"
#include "ui/tags.h"

namespace zv {
namespace {

constexpr char kTagMarker = static_cast<char>(16);
// The characters of a name filter the title bar shows, left of its gap at column 58.
constexpr std::size_t kFilterShown = 44;

// Screen position of a slot's cell: slots run down each grid column of 16 rows,
// columns left to right, cells starting at screen columns 4, 19, 34, 49, 64.
int CellRow(int slot) { return (slot - 1) % 16 + 2; }
int CellColumn(int slot) { return 15 * ((slot - 1) / 16) + 4; }

// A cell's marker position and its 14 name characters, in the given colours, with
// the tag marker over the marker position when the entry is tagged.
void DrawCell(Session& s, int slot, int fg, int bg, int markerBg) {
    Machine& m = s.machine;
    BrowserState& b = s.browser;
    SetColour(m, fg, bg);
    Locate(m, CellRow(slot), CellColumn(slot));
    Print(m, " ");
    Print(m, GridName(FileNameAt(b, b.page, slot)), true);
    if (TagAt(b, b.page, slot) == 1) {
        Locate(m, CellRow(slot), CellColumn(slot));
        SetColour(m, 12, markerBg);
        Print(m, std::string(1, kTagMarker), true);
    }
    SetColour(m, 14, 1);
}

// "800 of 8000 BMP files listed".
std::string ListingCutMessage(std::size_t listed, std::size_t matching, const std::string& fileType) {
    return std::to_string(listed) + " of " + std::to_string(matching) + " " + fileType + " files listed";
}

}  // namespace

std::string ListingPattern(const std::string& filter) {
    // A pattern without wildcards finds the names that contain it.
    if (filter.empty() || filter.find_first_of("*?[") != std::string::npos) return filter;
    return "*" + filter + "*";
}

std::string GridName(const std::string& name) {
    // The name as the text screen shows it: characters code page 437 lacks, and
    // control characters, as "?", so the cell is always exactly 14 glyphs.
    std::string shown = Utf8ToCp437(name);
    if (shown.size() > static_cast<std::size_t>(kNameWidth)) {
        shown.resize(kNameWidth - 1);
        shown += '~';
    }
    shown.resize(kNameWidth, ' ');
    return shown;
}

FolderListing ListForPages(const std::filesystem::path& folder, std::string_view extension,
                           const std::string& nameFilter) {
    return ListFolder(folder, extension, kPages * kSlots, ListingPattern(nameFilter));
}

void SearchFiles(Session& s, std::string_view extension, const FolderListing* madeBefore) {
    BrowserState& b = s.browser;
    SetStatusMessage(b, "Searching for files...");
    ShowStatus(s);
    // The tags stay with their names, wherever the names now stand, and those of
    // names not listed last time come back where they are listed now.
    std::set<std::string> tagged = TaggedNameSet(b);
    tagged.merge(b.unlistedTags);
    b.unlistedTags.clear();
    for (auto& page : b.fileNames) page.fill(std::string());

    // The listing comes straight from the folder; nothing is written into it.
    FolderListing made;
    if (madeBefore == nullptr) made = ListForPages(s.machine.folder, extension, b.nameFilter);
    const FolderListing& listing = madeBefore ? *madeBefore : made;
    const int total = static_cast<int>(listing.names.size());
    for (int k = 0; k < total; ++k) {
        FileNameAt(b, k / kSlots + 1, k % kSlots + 1) = listing.names[static_cast<std::size_t>(k)];
    }
    if (total == kPages * kSlots) {
        b.pageCount = kPages;
        b.lastPageCount = kSlots;
    } else {
        // A list of a multiple of 80 names ends with an empty page.
        b.pageCount = total / kSlots + 1;
        b.lastPageCount = total % kSlots;
    }
    TagNames(b, tagged);
    // A tagged name left out keeps its tag while its file is there; one whose file has
    // gone loses it.
    const std::set<std::string> listed(listing.names.begin(), listing.names.end());
    for (const std::string& name : tagged) {
        std::error_code error;
        if (!listed.contains(name) && std::filesystem::exists(s.machine.folder / name, error))
            b.unlistedTags.insert(name);
    }
    // Files may have gone from outside since the last search: the page and the cursor
    // stay within the list as it is now.
    b.page = std::clamp(b.page, 1, b.pageCount);
    if (b.page == b.pageCount) b.slot = std::clamp(b.slot, 1, std::max(1, b.lastPageCount));

    CloseAll(s.machine);
    // The names after the 800th cannot be reached: the status line says so, until the
    // next message takes its place.
    const bool cut = listing.matching > static_cast<std::size_t>(kPages * kSlots);
    SetStatusMessage(b, cut ? ListingCutMessage(listing.names.size(), listing.matching, b.fileType)
                        : total == 0 && b.nameFilter.empty() ? "No " + b.fileType + " files here"
                                                             : "");
    ShowStatus(s);
    DrawFilePage(s);
    SetTitle(s.machine, ListingTitle(s.machine.folder, b.fileType));
}

std::string ListingTitle(const std::filesystem::path& folder, const std::string& fileType) {
    std::error_code ec;
    std::filesystem::path shown = std::filesystem::absolute(folder, ec).lexically_normal();
    if (ec) shown = folder;
    std::string text = shown.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    // The dash is an em dash, in UTF-8 as the displays take titles.
    return "Zorvane \xE2\x80\x94 " + text + " (" + fileType + ")";
}

void DrawFilePage(Session& s) {
    Machine& m = s.machine;
    BrowserState& b = s.browser;
    SetColour(m, 14, 1);
    // Column by column, left to right: each column's marker position overwrites the
    // trailing blank of the column before it, so no neighbour erases a tag marker.
    for (int slot = 1; slot <= kSlots; ++slot) {
        Locate(m, CellRow(slot), CellColumn(slot));
        Print(m, " " + GridName(FileNameAt(b, b.page, slot)) + " ");
        if (TagAt(b, b.page, slot) == 1) {
            Locate(m, CellRow(slot), CellColumn(slot));
            SetColour(m, 12, 1);
            Print(m, std::string(1, kTagMarker), true);
            SetColour(m, 14, 1);
        }
    }
    // Every form of the indicator starts at column 60 and ends with a blank, so a
    // shorter one drawn over a longer one leaves only blanks behind.
    Locate(m, 1, 60);
    SetColour(m, 15, 1);
    Print(m, "Page");
    PrintNumber(m, b.page);
    Print(m, "of");
    PrintNumber(m, b.pageCount);
    // A name filter is shown in the title bar while it holds (DrawMainScreen draws
    // the bar plain again once it is gone).
    if (!b.nameFilter.empty()) {
        Locate(m, 1, 3);
        Print(m, " Names: " + Utf8ToCp437(b.nameFilter).substr(0, kFilterShown) + " ");
    }
}

void MoveHighlight(Session& s) {
    DrawCell(s, s.browser.previousSlot, 14, 1, 1);
    DrawCell(s, s.browser.slot, 0, 7, 7);
}

bool StepCursor(Session& s, int step) {
    BrowserState& b = s.browser;
    const int listed = (b.pageCount - 1) * kSlots + b.lastPageCount;
    const int at = (b.page - 1) * kSlots + b.slot - 1 + step;
    if (step == 0 || at < 0 || at >= listed) return false;
    const int page = at / kSlots + 1;
    b.previousSlot = page == b.page ? b.slot : at % kSlots + 1;
    b.slot = at % kSlots + 1;
    if (page != b.page) {
        b.page = page;
        DrawFilePage(s);
    }
    MoveHighlight(s);
    return true;
}

}  // namespace zv
