// SPDX-License-Identifier: MIT
#include "platform/window/window_fit.h"

#include <algorithm>

#include "platform/text_screen.h"

namespace zv {

// Works out where the picture and its caption stand in a window and which text cell a point hits.
// CaptionArea and CellUnder measure against a picture area such as FitPicture returns, while
// OpeningScale starts from the desktop size instead.
PictureArea FitPicture(int windowWidth, int windowHeight) {
    PictureArea a;
    // Integer division drops the remainder: 1920 x 1080 gives min(3, 2) = 2, so 1280 x 960 at
    // (320, 60).
    const int scale = std::min(windowWidth / kMonitorWidth, windowHeight / kMonitorHeight);
    if (scale >= 1) {
        a.width = scale * kMonitorWidth;
        a.height = scale * kMonitorHeight;
    } else if (windowWidth * 3 <= windowHeight * 4) {
        a.width = std::max(windowWidth, 0);
        a.height = a.width * 3 / 4;
    } else {
        a.height = std::max(windowHeight, 0);
        a.width = a.height * 4 / 3;
    }
    a.x = (windowWidth - a.width) / 2;
    a.y = (windowHeight - a.height) / 2;
    return a;
}

int OpeningScale(int usableWidth, int usableHeight) {
    // Room for the window's frame and title bar.
    const int scale = std::min((usableWidth - 32) / kMonitorWidth, (usableHeight - 64) / kMonitorHeight);
    return std::max(scale, 1);
}

std::optional<PictureArea> CaptionArea(const PictureArea& picture, int windowWidth, int windowHeight,
                                       int width, int height) {
    const int below = windowHeight - (picture.y + picture.height);
    if (width <= 0 || height <= 0 || height > below || width > windowWidth) return std::nullopt;
    // The fallback centres on the window, not the picture; as width is at most windowWidth, x
    // stays at 0 or more.
    const int x = picture.x + width <= windowWidth ? picture.x : (windowWidth - width) / 2;
    // Halfway down the margin, as the picture is halfway down the window.
    return PictureArea{x, picture.y + picture.height + (below - height) / 2, width, height};
}

std::optional<TextPosition> CellUnder(const PictureArea& area, int x, int y) {
    if (area.width <= 0 || area.height <= 0) return std::nullopt;
    if (x < area.x || y < area.y || x >= area.x + area.width || y >= area.y + area.height)
        return std::nullopt;
    // The edge test above keeps this within the grid: 1280 wide, offset 1279 gives 1279 * 80 /
    // 1280 + 1 = 80.
    return TextPosition{(y - area.y) * kTextRows / area.height + 1,
                        (x - area.x) * kTextColumns / area.width + 1};
}

}  // namespace zv
