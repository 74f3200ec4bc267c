// SPDX-License-Identifier: MIT
#pragma once
// Where the picture stands in the window: every mode is shown in the shape of a 4:3
// monitor (320 x 200 and 640 x 400 stretched as a monitor stretched them, 640 x 480 as
// it is), at the largest whole multiple of 640 x 480 that the window holds, centred on
// black. A window smaller than 640 x 480 gets the largest 4:3 area that fits.
#include <optional>

namespace zv {

inline constexpr int kMonitorWidth = 640;
inline constexpr int kMonitorHeight = 480;

struct PictureArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PictureArea&) const = default;
};

PictureArea FitPicture(int windowWidth, int windowHeight);

// The whole multiple of 640 x 480 a new window opens at: the largest that leaves a
// margin on a desktop of this usable size, at least 1.
int OpeningScale(int usableWidth, int usableHeight);

struct TextPosition {
    int row = 0, column = 0;  // from 1
    bool operator==(const TextPosition&) const = default;
};

// Where a picture's caption of `width` x `height` pixels goes: in the black below the
// picture, from its left edge where it fits there, else centred; nothing when the
// margin is too small (the window's title carries the caption then).
std::optional<PictureArea> CaptionArea(const PictureArea& picture, int windowWidth, int windowHeight,
                                       int width, int height);

// The text cell under a window point, the 80 x 25 grid laid over the picture area;
// nothing for a point on the black around it.
std::optional<TextPosition> CellUnder(const PictureArea& area, int x, int y);

}  // namespace zv
