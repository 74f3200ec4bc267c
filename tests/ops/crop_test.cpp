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
    // A snapshot filling the 320 x 200 area, drawn and held in the grab buffer as the
    // snapshot view leaves them. No pixel has colour 15, the frame's.
    void ShowSnapshot(int mode, int w = 320, int h = 200) {
        SetScreenMode(s.machine, mode);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SetPixel(s.machine, x, y, Snapshot(mode, x, y));
        GrabRect(s.machine, 0, 0, w - 1, h - 1, s.image.grabBuffer);
        s.image.colourMode = mode == 13 ? 1 : 0;
        display.onKey = [this](const Machine& m, const std::string& k) {
            if (k == key::Enter) atEnter = m.vga;
        };
    }
    static int Snapshot(int mode, int x, int y) {
        return mode == 13 ? (x * 3 + y * 7) % 240 + 16 : (x + 2 * y) % 15;
    }

    // The frame on the screen when Enter was read (drawn by the passes before it): the
    // extent of the colour-15 pixels.
    // Fails the test when a colour-15 pixel lies off that rectangle's outline, that is
    // when an old frame was not wiped.
    Rect FrameAtEnter() const {
        Rect r{1 << 20, 1 << 20, -1, -1};
        for (int y = 0; y < atEnter.height; ++y)
            for (int x = 0; x < atEnter.width; ++x)
                if (Pixel(x, y) == 15)
                    r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x),
                         std::max(r.bottom, y)};
        for (int y = 0; y < atEnter.height; ++y)
            for (int x = 0; x < atEnter.width; ++x)
                if (Pixel(x, y) == 15) {
                    const bool onOutline = x == r.left || x == r.right || y == r.top || y == r.bottom;
                    EXPECT_TRUE(onOutline) << "stray frame pixel at " << x << "," << y;
                    if (!onOutline) return r;
                }
        return r;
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
};

TEST_F(CropTest, EnterAtOnceKeepsTheWholeAreaWithItsBorder) {
    Browse("BSV");
    ShowSnapshot(13);
    Keys({key::Enter});
    EditCrop(s);
    ASSERT_EQ(s.image.width, 320);
    ASSERT_EQ(s.image.height, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool outline = x == 0 || y == 0 || x == 319 || y == 199;
            ASSERT_EQ(s.image.pixelRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)],
                      outline ? 15 : Snapshot(13, x, y))
                << x << "," << y;
        }
    // Back on the text screen with the browser drawn.
    EXPECT_EQ(s.machine.vga.mode, 0);
    EXPECT_EQ(StatusText(), "Zorvane");
    EXPECT_EQ(s.browser.lastKey, key::Enter);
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
        {"other keys are ignored", {"1", key::Esc, "x", key::F6, "4", key::Right}, {1, 0, 319, 199}},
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

// Around a snapshot smaller than the area nothing of an old frame stays on the screen,
// so none of it can end up in the crop.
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
