#pragma once
namespace zv {
struct Session;
void ShowFileInfo(Session& s);  // the F2 box for the file under the cursor, of a type with a header
}  // namespace zv
