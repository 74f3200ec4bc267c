// SPDX-License-Identifier: MIT
#pragma once
namespace zv {
struct Session;
class ServiceError;
void DrawMainScreen(Session& s);  // text mode, frame, legend, title on the status line
void ShowStatus(Session& s);      // row 25 from statusMessage
// A failed service on the status line: its message, then ": " and the file's name
// when it names one.
void ShowFailure(Session& s, const ServiceError& error);
void ShowProgress(Session& s);  // progressPercent at row 25, columns 75-78
// progressPercent := 100 * row / rows for a loop over rows numbered from 0; the figure
// is drawn, and presented, when a frame is due (platform/frames.h), since no display
// would show a figure drawn between frames.
void ShowRowProgress(Session& s, int row, int rows);
}  // namespace zv
