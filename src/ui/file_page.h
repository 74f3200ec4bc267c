#pragma once
#include <string>
namespace zv {
struct Session;
void SearchFiles(Session& s);     // lists fileType into fileNames, draws the page
void DrawFilePage(Session& s);    // the 80 cells of `page` and the page indicator
void MoveHighlight(Session& s);   // un-highlights previousSlot, highlights slot
// The 14 characters a grid cell shows for a name: cut with "~" in the 14th when
// longer, filled with blanks when shorter.
std::string GridName(const std::string& name);
}  // namespace zv
