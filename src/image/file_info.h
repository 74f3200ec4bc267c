#pragma once
namespace zv {
struct Session;
void ShowFileInfo(Session& s);  // the F2 box for the BMP or TGA file under the cursor
}  // namespace zv
