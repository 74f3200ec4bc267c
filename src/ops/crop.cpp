// SPDX-License-Identifier: MIT
// The crop editor: a frame over the snapshot on the graphics screen, moved and resized
// from the keyboard; Enter reads the framed pixels back into the store, Esc leaves
// with nothing taken.
#include "ops/crop.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/picture_marks.h"
#include "platform/vga_modes.h"
#include "records/session.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"

namespace zv {

namespace {

// The corners are kept within the 320 x 200 area in both graphics modes.
constexpr int kAreaWidth = kMaxWidth;
constexpr int kAreaHeight = kMaxHeight;

struct Frame {
    int left = 0, top = 0;                                 // first corner
    int right = kAreaWidth - 1, bottom = kAreaHeight - 1;  // second corner
    int step = 1;                                          // pixels per arrow key
    int mode = 0;  // 0 arrows move nothing, 1 first corner, 2 second corner, 3 the frame
};

// Moves one coordinate by `delta` steps when it stays inside [0, limit).
bool MoveCoordinate(int& value, int delta, int step, int limit) {
    if (delta < 0 ? value >= step : value < limit - step) {
        value += delta * step;
        return true;
    }
    return false;
}

// Moves both coordinates of an edge pair; the test is made on the leading edge, the
// one the move brings nearer the border, so a frame whose corners have crossed
// keeps both corners inside the area too. The move is refused whole otherwise.
bool MovePair(int& a, int& b, int delta, int step, int limit) {
    int leading = delta < 0 ? std::min(a, b) : std::max(a, b);
    if (!MoveCoordinate(leading, delta, step, limit)) return false;
    a += delta * step;
    b += delta * step;
    return true;
}

bool ApplyArrow(Frame& f, const std::string& pressed) {
    int dx = 0, dy = 0;
    if (pressed == key::Up)
        dy = -1;
    else if (pressed == key::Down)
        dy = 1;
    else if (pressed == key::Left)
        dx = -1;
    else if (pressed == key::Right)
        dx = 1;
    else
        return false;
    switch (f.mode) {
        case 1:
            return dy != 0 ? MoveCoordinate(f.top, dy, f.step, kAreaHeight)
                           : MoveCoordinate(f.left, dx, f.step, kAreaWidth);
        case 2:
            return dy != 0 ? MoveCoordinate(f.bottom, dy, f.step, kAreaHeight)
                           : MoveCoordinate(f.right, dx, f.step, kAreaWidth);
        case 3:
            return dy != 0 ? MovePair(f.top, f.bottom, dy, f.step, kAreaHeight)
                           : MovePair(f.left, f.right, dx, f.step, kAreaWidth);
        default:
            return false;
    }
}

void ApplyKey(Frame& f, const std::string& key) {
    if (key == "+" && f.step < 10) ++f.step;
    if (key == "-" && f.step > 1) --f.step;
    if (key == "1") f.mode = 1;
    if (key == "2") f.mode = 2;
    if (key == "3") f.mode = 3;
    ApplyArrow(f, key);
}

// What the editor shows beside the picture: what the arrows move, the step, the two
// corners as they stand and the size of the rectangle between them; then its keys.
std::vector<std::string> CropCaption(const Frame& f) {
    static const char* const kMoving[] = {"press 1, 2 or 3 to move", "moving corner 1", "moving corner 2",
                                          "moving the frame"};
    auto point = [](int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
    const int width = std::abs(f.right - f.left) + 1, height = std::abs(f.bottom - f.top) + 1;
    return {std::string("Crop: ") + kMoving[f.mode] + ", step " + std::to_string(f.step) + ", " +
                point(f.left, f.top) + " to " + point(f.right, f.bottom) + ", " + std::to_string(width) +
                " x " + std::to_string(height),
            "1 corner 1  2 corner 2  3 frame  arrows move  + - step  Enter crop  Esc cancel"};
}

}  // namespace

bool EditCrop(Session& s) {
    Machine& m = s.machine;
    BrowserState& b = s.browser;
    Frame f;
    b.lastKey = "";
    // The frame and the caption are shown by the display with the snapshot, not drawn
    // into it (platform/picture_marks.h), so the screen keeps the snapshot's pixels for
    // the crop to read, and a move needs no redraw. They stand before every poll, so
    // they are on the screen when a key is read.
    for (;;) {
        MarkRect(m, f.left, f.top, f.right, f.bottom);
        SetCaption(m, CropCaption(f));
        b.lastKey = PollKey(m);
        if (b.lastKey == key::Enter) break;
        if (b.lastKey == key::Esc) {
            ClearMarks(m);
            DrawMainScreen(s);
            DrawFilePage(s);
            SetStatusMessage(b, "Crop cancelled: nothing written");
            ShowStatus(s);
            return false;
        }
        ApplyKey(f, b.lastKey);
    }
    ClearMarks(m);
    // The corners may have crossed in modes 1 and 2; the crop is the rectangle between
    // them whichever is which, so its size is always positive.
    KeepRectangle(s, std::min(f.left, f.right), std::min(f.top, f.bottom), std::max(f.left, f.right),
                  std::max(f.top, f.bottom));
    return true;
}

void KeepRectangle(Session& s, int x1, int y1, int x2, int y2) {
    Machine& m = s.machine;
    ImageStore& im = s.image;
    im.width = x2 - x1 + 1;
    im.height = y2 - y1 + 1;
    GrabRect(m, x1, y1, x2, y2, std::span<std::uint8_t>(im.grabBuffer));
    ClearScreen(m);
    PutGrab(m, 0, 0, std::span<const std::uint8_t>(im.grabBuffer));
    for (int y = 0; y < im.height; ++y) {
        auto& row = im.pixelRows[static_cast<std::size_t>(y)];
        for (int x = 0; x < im.width; ++x)
            row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(GetPixel(m, x, y));
        // A dot just right of the row read, as progress; off the screen it is not drawn.
        SetPixel(m, im.width, y, 14);
    }
    DrawMainScreen(s);
    DrawFilePage(s);
}

}  // namespace zv
