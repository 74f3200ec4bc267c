#pragma once
#include <string>
#include <string_view>
namespace zv {
struct Session;
// Lists the files with `extension` (without the dot, any letter case) into
// fileNames, and draws the page.
void SearchFiles(Session& s, std::string_view extension);
void DrawFilePage(Session& s);    // the 80 cells of `page` and the page indicator
void MoveHighlight(Session& s);   // un-highlights previousSlot, highlights slot
// The 14 characters a grid cell shows for a name: cut with "~" in the 14th when
// longer, filled with blanks when shorter.
std::string GridName(const std::string& name);
}  // namespace zv
