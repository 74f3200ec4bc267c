// SPDX-License-Identifier: MIT
// The crop editor over a snapshot on the graphics screen.
#include "ops/crop.h"

#include "ops_fixture.h"
#include "platform/graphics.h"

namespace zv::test {
namespace {

struct Rect {
    int left, top, right, bottom;
    bool operator==(const Rect&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rect& r) {
    return o << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

class CropTest : public OpsTest {
   protected:
    // A snapshot, 320 x 200 unless told, drawn and held in the grab buffer as the
    // snapshot view leaves them.
    void ShowSnapshot(int mode, int w = 320, int h = 200) {
        SetScreenMode(s.machine, mode);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SetPixel(s.machine, x, y, Snapshot(mode, x, y));
        GrabRect(s.machine, 0, 0, w - 1, h - 1, s.image.grabBuffer);
        s.image.colourMode = mode == 13 ? 1 : 0;
        snapshotWidth = w;
        snapshotHeight = h;
        display.onKey = [this](const Machine& m, const std::string& k) {
            if (k == key::Enter) atEnter = m.vga;
        };
    }
    static int Snapshot(int mode, int x, int y) {
        return mode == 13 ? (x * 3 + y * 7) % 240 + 16 : (x + 2 * y) % 15;
    }

    // The frame shown when Enter was read. The framebuffer under it holds the
    // snapshot alone: the frame is shown by the display, never drawn into the pixels.
    Rect FrameAtEnter() const {
        EXPECT_TRUE(atEnter.mark.has_value()) << "no frame shown at Enter";
        if (!atEnter.mark) return {};
        const int mode = atEnter.mode;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (x < snapshotWidth && y < snapshotHeight && Pixel(x, y) != Snapshot(mode, x, y)) {
                    ADD_FAILURE() << "the screen differs from the snapshot at " << x << "," << y;
                    return {};
                }
        return {atEnter.mark->left, atEnter.mark->top, atEnter.mark->right, atEnter.mark->bottom};
    }
    int Pixel(int x, int y) const { return atEnter.pixels[static_cast<std::size_t>(y * atEnter.width + x)]; }

    // The crop in the store is the framed rectangle as it stood on the screen.
    void ExpectCropOf(const Rect& r) {
        ASSERT_EQ(s.image.width, r.right - r.left + 1);
        ASSERT_EQ(s.image.height, r.bottom - r.top + 1);
        for (int y = 0; y < s.image.height; ++y)
            for (int x = 0; x < s.image.width; ++x)
                ASSERT_EQ(s.image.pixelRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)],
                          Pixel(r.left + x, r.top + y))
                    << "crop pixel " << x << "," << y;
    }

    Rect Crop(int mode, const std::vector<std::string>& keys, int w = 320, int h = 200) {
        ShowSnapshot(mode, w, h);
        Keys(keys);
        Keys(std::vector<std::string>{key::Enter});
        EditCrop(s);
        return FrameAtEnter();
    }

    Vga atEnter;
    int snapshotWidth = 0, snapshotHeight = 0;
};

// The frame is no part of the picture: the crop's edges are the snapshot's own pixels.
TEST_F(CropTest, EnterAtOnceKeepsTheWholeSnapshot) {
    Browse("BSV");
    ShowSnapshot(13);
    Keys({key::Enter});
    EXPECT_TRUE(EditCrop(s));
    ASSERT_EQ(s.image.width, 320);
    ASSERT_EQ(s.image.height, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(s.image.pixelRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)],
                      Snapshot(13, x, y))
                << x << "," << y;
    // Back on the text screen with the browser drawn, the frame and caption gone.
    EXPECT_EQ(s.machine.vga.mode, 0);
    EXPECT_FALSE(s.machine.vga.mark.has_value());
    EXPECT_TRUE(s.machine.vga.caption.empty());
    EXPECT_EQ(StatusText(), "Zorvane");
    EXPECT_EQ(s.browser.lastKey, key::Enter);
}

TEST_F(CropTest, EscLeavesWithNothingTaken) {
    Browse("BSV");
    ShowSnapshot(13);
    s.image.width = 7;
    s.image.height = 9;
    s.image.pixelRows[0][0] = 3;
    Keys({"1", key::Right, key::Esc, key::Enter});
    EXPECT_FALSE(EditCrop(s));
    EXPECT_EQ(s.image.width, 7);
    EXPECT_EQ(s.image.height, 9);
    EXPECT_EQ(s.image.pixelRows[0][0], 3);
    EXPECT_EQ(display.pendingKeys(), 1u) << "the editor stops reading at Esc";
    EXPECT_EQ(s.machine.vga.mode, 0);
    EXPECT_EQ(StatusText(), "Crop cancelled: nothing written");
}

// The caption follows every key: what the arrows move, the step, the corners as they
// stand (crossed ones too) and the size between them; its second line the keys.
TEST_F(CropTest, CaptionShowsTheStateAndTheKeys) {
    ShowSnapshot(13);
    std::vector<std::vector<std::string>> captions;
    display.onKey = [&](const Machine& m, const std::string&) { captions.push_back(m.vga.caption); };
    std::vector<std::string> keys{"+", "3", key::Right, "2"};
    keys.insert(keys.end(), 160, key::Left);
    keys.push_back(key::Enter);
    Keys(keys);
    EditCrop(s);
    const std::string kKeys =
        "1 corner 1  2 corner 2  3 frame  arrows move  + - step  Enter crop  Esc cancel";
    ASSERT_EQ(captions.size(), keys.size());
    EXPECT_EQ(captions[0],
              (std::vector<std::string>{
                  "Crop: press 1, 2 or 3 to move, step 1, (0, 0) to (319, 199), 320 x 200", kKeys}));
    EXPECT_EQ(captions[1][0], "Crop: press 1, 2 or 3 to move, step 2, (0, 0) to (319, 199), 320 x 200");
    EXPECT_EQ(captions[2][0], "Crop: moving the frame, step 2, (0, 0) to (319, 199), 320 x 200")
        << "the frame cannot move right from the edge";
    EXPECT_EQ(captions[4][0], "Crop: moving corner 2, step 2, (0, 0) to (319, 199), 320 x 200");
    EXPECT_EQ(captions[5][0], "Crop: moving corner 2, step 2, (0, 0) to (317, 199), 318 x 200");
    EXPECT_EQ(captions.back()[0], "Crop: moving corner 2, step 2, (0, 0) to (1, 199), 2 x 200");
}
TEST_F(CropTest, ModesStepsAndRefusedMoves) {
    const std::string plus = "+", minus = "-";
    auto times = [](int n, const std::string& k) {
        return std::vector<std::string>(static_cast<std::size_t>(n), k);
    };
    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        Rect frame;
    };
    const Case kCases[] = {
        {"arrows before a mode move nothing", {key::Right, key::Down, key::Left, key::Up}, {0, 0, 319, 199}},
        {"mode 1 moves the first corner", {"1", key::Right, key::Down, key::Down}, {1, 2, 319, 199}},
        {"mode 2 moves the second corner", {"2", key::Left, key::Up, key::Up}, {0, 0, 318, 197}},
        {"mode 3 moves the frame, refused whole at the edge",
         join({{"2", key::Left, key::Left, key::Up, "3"}, times(5, key::Right), times(3, key::Down)}),
         {2, 1, 319, 199}},
        {"step 10 leaves top 5 where it is",
         join({{"1"}, times(5, key::Down), times(9, plus), {key::Up}}),
         {0, 5, 319, 199}},
        {"step 1 reaches the edge and stops",
         join({{"1"}, times(5, key::Down), times(6, key::Up)}),
         {0, 0, 319, 199}},
        {"step stops at 10", join({times(12, plus), {"1", key::Right}}), {10, 0, 319, 199}},
        {"step stops at 1", {minus, "1", key::Right}, {1, 0, 319, 199}},
        {"first corner refused at 320 - step",
         join({times(9, plus), {"1"}, times(32, key::Right)}),
         {310, 0, 319, 199}},
        {"refused in mode 1 at the top left", {"1", key::Up, key::Left}, {0, 0, 319, 199}},
        {"refused in mode 2 at the bottom right", {"2", key::Down, key::Right}, {0, 0, 319, 199}},
        {"refused in mode 3 at every edge",
         {"3", key::Up, key::Down, key::Left, key::Right},
         {0, 0, 319, 199}},
        {"other keys are ignored", {"1", "x", key::F6, "4", key::F1, key::Right}, {1, 0, 319, 199}},
        // The corners cross; Enter takes the rectangle between them.
        {"crossed corners",
         join({times(9, plus),
               {"1"},
               times(30, key::Right),
               {"2"},
               times(30, key::Left),
               {"1"},
               times(19, key::Down),
               {"2"},
               times(18, key::Up)}),
         {19, 19, 300, 190}},
        // A crossed frame moves by its leading edge, so no corner leaves the area.
        {"crossed frame in mode 3",
         join({times(9, plus),
               {"1"},
               times(31, key::Right),
               {"2"},
               times(31, key::Left),
               {"3"},
               times(2, key::Left)}),
         {9, 0, 310, 199}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Fresh();
        const Rect r = Crop(13, c.keys);
        EXPECT_EQ(r, c.frame);
        ExpectCropOf(r);
    }
}

// Around a snapshot smaller than the area the screen stays as the snapshot view left
// it: the crop takes the snapshot and the black beyond it.
TEST_F(CropTest, MovesLeaveNoOldFrameAroundASmallSnapshot) {
    std::vector<std::string> keys{"+", "+", "+", "+", "1", key::Right, key::Down, "2"};
    keys.insert(keys.end(), 30, key::Left);
    keys.insert(keys.end(), 20, key::Up);
    keys.insert(keys.end(), {"3", key::Right, key::Down});
    const Rect r = Crop(13, keys, 100, 50);
    EXPECT_EQ(r, (Rect{10, 10, 174, 104}));
    ExpectCropOf(r);
    EXPECT_EQ(s.image.pixelRows[1][100], 0) << "the screen beyond the snapshot";
}

TEST_F(CropTest, IdleEditorLetsItsPollsWait) {
    ShowSnapshot(13);
    display.AddKey("1", 10);
    display.AddKey(key::Right, 20);
    display.AddKey(key::Enter, 40);
    EditCrop(s);
    EXPECT_EQ(FrameAtEnter(), (Rect{1, 0, 319, 199}));
    EXPECT_GE(display.waitingPolls, 34u);
}

TEST_F(CropTest, SixteenColourSnapshotUsesTheSameArea) {
    const Rect whole = Crop(12, {"2", key::Right, key::Down});
    EXPECT_EQ(whole, (Rect{0, 0, 319, 199})) << "the 640 x 480 screen does not widen the limits";
    ExpectCropOf(whole);
    Fresh();
    const Rect part = Crop(12, {"1", "+", "+", key::Right, key::Down, "2", key::Left});
    EXPECT_EQ(part, (Rect{3, 3, 316, 199}));
    ExpectCropOf(part);
    EXPECT_EQ(s.image.pixelRows[1][1], Snapshot(12, 4, 4));
}

}  // namespace
}  // namespace zv::test
