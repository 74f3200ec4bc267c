// SPDX-License-Identifier: MIT
#include "platform/window/window_fit.h"

#include <gtest/gtest.h>

#include <optional>

namespace zv {
namespace {

TEST(WindowFit, WholeMultiplesOf640By480CentredElseTheLargest4By3) {
    struct Case {
        int width, height;
        PictureArea area;
    };
    const Case kCases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},
        {1300, 1000, {10, 20, 1280, 960}},
        {1920, 1080, {320, 60, 1280, 960}},
        {800, 480, {80, 0, 640, 480}},
        {1279, 2000, {319, 760, 640, 480}},
        {320, 300, {0, 30, 320, 240}},
        {600, 200, {167, 0, 266, 200}},
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(FitPicture(c.width, c.height), c.area) << c.width << " x " << c.height;
}

TEST(WindowFit, CaptionGoesInTheMarginBelowThePictureWhereItFits) {
    struct Case {
        int width, height;  // of the window
        std::optional<PictureArea> caption;
    };
    // A caption of 624 x 32: two rows of 78 glyphs.
    const Case kCases[] = {
        {640, 480, std::nullopt},
        {800, 700, PictureArea{80, 629, 624, 32}},
        {1920, 1080, PictureArea{320, 1034, 624, 32}},
        {620, 700, std::nullopt},                  // too narrow
        {800, 540, std::nullopt},                  // a margin of 30
        {630, 600, PictureArea{0, 552, 624, 32}},  // below a picture smaller than 640 x 480
    };
    for (const Case& c : kCases)
        EXPECT_EQ(CaptionArea(FitPicture(c.width, c.height), c.width, c.height, 624, 32), c.caption)
            << c.width << " x " << c.height;
    // Wider than the room right of the picture's left edge: centred in the window.
    EXPECT_EQ(CaptionArea(FitPicture(720, 700), 720, 700, 700, 32), (PictureArea{10, 629, 700, 32}));
}

TEST(WindowFit, OpensAtTheLargestMultipleThatLeavesRoomForTheFrame) {
    EXPECT_EQ(OpeningScale(1024, 768), 1);
    EXPECT_EQ(OpeningScale(1280, 1024), 1);
    EXPECT_EQ(OpeningScale(1920, 1080), 2);
    EXPECT_EQ(OpeningScale(2560, 1440), 2);
    EXPECT_EQ(OpeningScale(3840, 2160), 4);
    EXPECT_EQ(OpeningScale(600, 400), 1);
}

TEST(WindowFit, PointsMapToTheTextCellUnderThem) {
    const PictureArea area{320, 60, 1280, 960};  // 16 x 38.4 window pixels a cell
    struct Case {
        int x, y;
        std::optional<TextPosition> cell;
    };
    const Case kCases[] = {
        {320, 60, TextPosition{1, 1}},      {335, 98, TextPosition{1, 1}},    {336, 99, TextPosition{2, 2}},
        {1599, 1019, TextPosition{25, 80}}, {960, 540, TextPosition{13, 41}}, {319, 60, std::nullopt},
        {1600, 500, std::nullopt},          {400, 1020, std::nullopt},        {400, 59, std::nullopt},
    };
    for (const Case& c : kCases) EXPECT_EQ(CellUnder(area, c.x, c.y), c.cell) << c.x << ", " << c.y;
}

}  // namespace
}  // namespace zv
