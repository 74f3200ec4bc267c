#pragma once
// Text console and keyboard services over the machine's text screen and display.
#include <string>
#include <string_view>

namespace zv {

struct Machine;

void SetTextMode(Machine& m);                   // 80 x 25 text, cleared, cursor at 1,1
void SetColour(Machine& m, int fg, int bg);     // 0-15 each
void Locate(Machine& m, int row, int column);   // numbered from 1
// Writes code-page-437 bytes at the cursor in the current colours; with `newline`
// the cursor moves to column 1 of the next row.
void Print(Machine& m, std::string_view text, bool newline = false);
// A number framed by blanks: 12 prints " 12 ", -3 prints "-3 ", 6.25 prints " 6.25 ".
void PrintNumber(Machine& m, double value, bool newline = false);
// "#" digit positions, right-aligned, "." the decimal point with rounding; no trailing
// blank; a value too wide for the pattern is printed in full after a "%".
void PrintUsing(Machine& m, std::string_view format, double value);
void ClearScreen(Machine& m);                   // the current screen, to the background colour
void Beep(Machine& m);

// "" when no key is waiting, one character for an ordinary key (Enter 13, Esc 27),
// or character 0 followed by the scan-code character of an extended key.
std::string PollKey(Machine& m);

// The text PrintNumber and PrintUsing produce, for tests and for callers that need it.
std::string FormatNumber(double value);
std::string FormatUsing(std::string_view format, double value);

}  // namespace zv
