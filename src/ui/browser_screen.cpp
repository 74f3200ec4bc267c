// SPDX-License-Identifier: MIT
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/frames.h"
#include "platform/graphics.h"
#include "platform/service_error.h"
#include "records/session.h"
#include "ui/main_screen.h"

namespace zv {
namespace {

// Double-line box characters of code page 437.
constexpr char kTopLeft = static_cast<char>(201);
constexpr char kTopRight = static_cast<char>(187);
constexpr char kBottomLeft = static_cast<char>(200);
constexpr char kBottomRight = static_cast<char>(188);
constexpr char kHorizontal = static_cast<char>(205);
constexpr char kVertical = static_cast<char>(186);
constexpr char kLeftTee = static_cast<char>(204);
constexpr char kRightTee = static_cast<char>(185);
constexpr char kGapLeft = static_cast<char>(181);
constexpr char kGapRight = static_cast<char>(198);

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// A frame row of 80 characters: its two ends and 78 fill characters between.
std::string FrameRow(char left, char fill, char right) { return left + Repeat(fill, 78) + right; }

struct LegendItem {
    int row;
    int column;
    const char* text;
};
constexpr LegendItem kLegend[] = {
    {20, 5, "F1 - Help"},
    {20, 25, "F2 - File Info"},
    {20, 45, "F3 - Mask"},
    {20, 65, "F4 - Preview"},
    {21, 5, "F5 - Quick View"},
    {21, 25, "F6 - Convert"},
    {21, 45, "F7 - Gray Scale"},
    {21, 65, "F8 - Scale"},
    // Below the function keys, the keys the browser has besides them.
    {22, 5, "/ - Names"},
};

}  // namespace

void DrawMainScreen(Session& s) {
    Machine& m = s.machine;
    SetScreenMode(m, 0);
    SetColour(m, 14, 1);
    ClearScreen(m);
    Locate(m, 1, 1);
    // The top border leaves a gap at columns 58 to 74 for the page indicator.
    Print(m,
          kTopLeft + Repeat(kHorizontal, 55) + kGapLeft + Repeat(' ', 17) + kGapRight +
              Repeat(kHorizontal, 4) + kTopRight,
          true);
    for (int row = 2; row <= 18; ++row) Print(m, FrameRow(kVertical, ' ', kVertical), true);
    Print(m, FrameRow(kLeftTee, kHorizontal, kRightTee), true);
    for (int row = 20; row <= 23; ++row) Print(m, FrameRow(kVertical, ' ', kVertical), true);
    // The last frame row gets no line end, so the screen does not scroll.
    Print(m, FrameRow(kBottomLeft, kHorizontal, kBottomRight));

    SetColour(m, 15, 1);
    for (const LegendItem& item : kLegend) {
        Locate(m, item.row, item.column);
        Print(m, item.text, true);
    }

    SetStatusMessage(s.browser, "Zorvane");
    ShowStatus(s);
}

void ShowStatus(Session& s) {
    Machine& m = s.machine;
    // The message is a 60-character field from column 2; whatever was stored into it,
    // exactly 60 characters are painted, so the line never runs into the progress
    // figure, which the rest of the row blanks. The row is written in one piece, so
    // showing the same message again leaves every cell as it was.
    std::string row = " " + s.browser.statusMessage.substr(0, kStatusWidth);
    row.resize(kTextColumns, ' ');
    SetColour(m, 15, 4);
    Locate(m, 25, 1);
    Print(m, row);
    Locate(m, 1, 1);
}

void ShowFailure(Session& s, const ServiceError& error) {
    SetStatusMessage(s.browser, Utf8ToCp437(error.Text()));
    ShowStatus(s);
}

void ShowProgress(Session& s) {
    Machine& m = s.machine;
    SetColour(m, 15, 4);
    Locate(m, 25, 75);
    PrintUsing(m, "###", s.browser.progressPercent);
    Locate(m, 25, 78);
    Print(m, "%");
}

void ShowRowProgress(Session& s, int row, int rows) {
    s.browser.progressPercent = static_cast<std::int16_t>(100 * row / rows);
    // Nothing polls while a file's rows are read or written, so nothing would present
    // a figure drawn at every row: it is drawn and presented when a frame is due. The
    // clock is looked at every few rows only.
    constexpr int kRowsBetweenLooks = 16;
    if (row % kRowsBetweenLooks == 0 && FrameDue(s.machine)) {
        ShowProgress(s);
        PresentFrame(s.machine);
    }
}

}  // namespace zv
