#pragma once
namespace zv {
struct Session;
void DrawMainScreen(Session& s);  // text mode, frame, legend, title on the status line
void ShowStatus(Session& s);      // row 25 from statusMessage
void ShowProgress(Session& s);    // progressPercent at row 25, columns 75-78
}  // namespace zv
