// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
namespace zv {
struct Session;
struct FolderListing;
// Lists the files with `extension` (without the dot, any letter case) that match the
// name filter, if one is set, into fileNames (the first 800 names), and draws the page.
// The tags stay with their names (ui/tags.h). The page and slot are kept within the
// new list (the last page, its last name) when it has become shorter. The status line
// is left empty, or, when more files matched than are listed, says so:
// "800 of 8000 BMP files listed"; an empty list says "No BMP files here". The
// display's title becomes the ListingTitle.
// With `madeBefore`, a listing already made of the machine's folder by ListForPages
// with that extension and the same filter stands in for reading the folder.
void SearchFiles(Session& s, std::string_view extension, const FolderListing* madeBefore = nullptr);
// The listing SearchFiles makes: what `listed` must be.
FolderListing ListForPages(const std::filesystem::path& folder, std::string_view extension,
                           const std::string& nameFilter);
// The wildcard pattern a name filter lists by: the filter itself, or, when it has no
// wildcard, "*filter*" (the names that contain it).
std::string ListingPattern(const std::string& filter);
// "Zorvane — /home/ann/pictures (BMP)": the folder, absolute, and the type listed.
std::string ListingTitle(const std::filesystem::path& folder, const std::string& fileType);
void DrawFilePage(Session& s);   // the 80 cells of `page` and the page indicator
void MoveHighlight(Session& s);  // un-highlights previousSlot, highlights slot
// Moves the cursor `step` names on through the whole list, across pages, and draws
// the page and the bar where it lands. False, with nothing changed, when step is 0 or
// would pass either end of the list.
bool StepCursor(Session& s, int step);
// The 14 characters a grid cell shows for a name: cut with "~" in the 14th when
// longer, filled with blanks when shorter.
std::string GridName(const std::string& name);
}  // namespace zv
