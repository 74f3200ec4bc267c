#pragma once
// Helpers shared by the three view commands.
namespace zv {
struct Session;
// The load step of a view command: LoadBmp for a BMP list, LoadTga for a TGA list.
// Returns false when the reader refused the file (it has said so on the status line)
// or the list holds no type a view can load; no view may be drawn then.
bool LoadImageForView(Session& s);
// Ends a view command with the given status text shown on the status line.
void ShowStatusText(Session& s, const char* text);
}  // namespace zv
