// SPDX-License-Identifier: MIT
#pragma once
// Text console and keyboard services over the machine's text screen and display.
#include <limits>
#include <string>
#include <string_view>

namespace zv {

struct Machine;

// 80 x 25 text, white on black, cleared, cursor at 1,1; leaves any graphics mode.
void SetTextMode(Machine& m);
// 0-15 each, else "Illegal function call"; the foreground as the machine's colour scheme
// draws it (colour_scheme.h).
void SetColour(Machine& m, int fg, int bg);
void Locate(Machine& m, int row, int column);  // 1-25, 1-80, else "Illegal function call"
// Writes code-page-437 bytes at the cursor in the current colours; with `newline`
// the cursor moves to column 1 of the next row. Every byte is a glyph (no control
// codes). Text past column 80 wraps to the next row; the screen scrolls only when a
// row is needed below row 25.
void Print(Machine& m, std::string_view text, bool newline = false);
// A number framed by blanks: 12 prints " 12 ", -3 prints "-3 ", 6.25 prints " 6.25 ".
void PrintNumber(Machine& m, double value, bool newline = false);
// "#" digit positions, right-aligned, "." the decimal point with rounding; no trailing
// blank; a value too wide for the pattern is printed in full after a "%".
void PrintUsing(Machine& m, std::string_view format, double value);
// The current screen: text cells to blanks in the current colours (cursor to 1,1),
// or the graphics framebuffer to colour 0.
void ClearScreen(Machine& m);
// Rings the display's bell.
void Beep(Machine& m);

// The wait a poll allows when the program can only be waiting for a key: nothing
// changed on the screen since the previous poll (only a write that gives a cell or
// pixel another value is a change), and that poll found no key (a loop that shows
// the effect of a key after reading it gets one more poll to do so). The display
// then sleeps until input or a signal arrives, so an idle program makes no wake-ups;
// a display with work of its own (a resize, a continue after a stop) is woken by
// the signal that brings it. It is the largest wait there is, so a display that
// takes every wait as milliseconds sleeps as long as nothing happens.
inline constexpr int kWaitForInput = std::numeric_limits<int>::max();

// "" when no key is waiting, one character for an ordinary key (Enter 13, Esc 27),
// or character 0 followed by the scan-code character of an extended key.
std::string PollKey(Machine& m);
// As PollKey, but never waits: for loops that draw between their polls, which are
// busy whether or not a step changes the screen.
std::string PollKeyWhileDrawing(Machine& m);

// Whether the user has closed the display's window (Display::CloseRequested): every
// screen then ends at once, without doing what it was about to do.
bool CloseRequested(const Machine& m);
// Polls until a key arrives and returns it. A closed window ends the wait as Esc
// would, so a prompt or message waiting there gives way and the program can end.
std::string WaitForKey(Machine& m);

// The text PrintNumber and PrintUsing produce, for tests and for callers that need it.
std::string FormatNumber(double value);
std::string FormatUsing(std::string_view format, double value);

}  // namespace zv
