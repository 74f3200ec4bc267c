#pragma once
namespace zv {
struct Session;
class ServiceError;
void DrawMainScreen(Session& s);  // text mode, frame, legend, title on the status line
void ShowStatus(Session& s);      // row 25 from statusMessage
// A failed service on the status line: its message, then ": " and the file's name
// when it names one.
void ShowFailure(Session& s, const ServiceError& error);
void ShowProgress(Session& s);    // progressPercent at row 25, columns 75-78
// progressPercent := 100 * row / rows for a loop over rows numbered from 0, shown at
// the first row and then only when the figure changes: a loop that draws nothing
// else between its rows leaves the same screen either way, at a fraction of the cost.
void ShowRowProgress(Session& s, int row, int rows);
}  // namespace zv
