// SPDX-License-Identifier: MIT
#pragma once
#include <string>
namespace zv {
struct Session;
struct ImageFormat;
// "Written PHOTO.tga" after the writer of `target` has put the store beside
// currentName (the output name); for a snapshot, "Written PHOTO.bsv and PHOTO.pal".
std::string WrittenText(const Session& s, const ImageFormat& target);
// F7 and F8 in a snapshot list: they say what they are for and do nothing (true).
bool RefuseSnapshot(Session& s);
// After F7 or F8 wrote its copy: the copy put in place, the list read again (the
// tags stay with their names), the cursor on `source`, the file the copy was made of,
// and the copy named on the status line.
void ListCopy(Session& s, const std::string& source);
// The list read again after files were written (an output may be a new name of the
// listed type), with the tags on their names and the cursor on `name` where listed.
void ListAgain(Session& s, const std::string& name);
}  // namespace zv
