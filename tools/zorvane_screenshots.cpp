// SPDX-License-Identifier: MIT
// zorvane-screenshots FOLDER OUT: runs the browser on the pictures in FOLDER with a
// scripted user and writes what the screen shows, as the window shows it, to
// OUT/browser.png (the file list with a few files tagged) and OUT/view.png (a picture
// in its full view). Each step of the script waits until the program is idle, as a
// user waits for the screen to settle before the next key.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/browser.h"
#include "platform/display.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/window/font_hex.h"
#include "platform/window/frame_render.h"
#include "records/session.h"

namespace zv {
namespace {

// Both pictures are shown 4:3, as a monitor showed every mode.
constexpr int kShotWidth = 640;
constexpr int kShotHeight = 480;

bool WritePng(const std::filesystem::path& path, const RgbFrame& frame) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && setjmp(png_jmpbuf(png)) == 0;
    if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, kShotWidth, kShotHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<std::size_t>(kShotWidth) * 3);
        // Nearest-neighbour stretch of the mode's own size to 640 x 480.
        for (int y = 0; y < kShotHeight; ++y) {
            const int sy = y * frame.height / kShotHeight;
            for (int x = 0; x < kShotWidth; ++x) {
                const Rgb8 c = PixelAt(frame, x * frame.width / kShotWidth, sy);
                row[static_cast<std::size_t>(x) * 3] = c.r;
                row[static_cast<std::size_t>(x) * 3 + 1] = c.g;
                row[static_cast<std::size_t>(x) * 3 + 2] = c.b;
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0 && ok;
}

struct Step {
    enum Kind { Key, MoveTo, Shot } kind;
    std::string text;  // the key, the name to move the cursor to, or the picture's file name
};

// A display that plays the script: one step at each poll that finds the screen idle.
class Camera : public Display {
   public:
    Camera(const Session& s, const Font8x16& font, std::filesystem::path out, std::vector<Step> script)
        : s_(s), font_(font), out_(std::move(out)), script_(std::move(script)) {}

    // Every poll is shown the model and asked for a key, as the headless display is.
    bool Present(const Machine&) override { return true; }
    PaceRates Rates() const override { return kEveryPoll; }
    std::string PollInput(int waitMs) override {
        if (waitMs == 0) return "";  // still drawing
        if (next_ == script_.size()) return quitKeys_[quitStep_ < 1 ? quitStep_++ : 1];
        const Step& step = script_[next_];
        switch (step.kind) {
            case Step::Key:
                ++next_;
                return step.text;
            case Step::MoveTo:
                if (s_.browser.currentName.rfind(step.text, 0) == 0 || ++downs_ > kMaxDowns) {
                    if (downs_ > kMaxDowns) {
                        std::fprintf(stderr, "no file named %s... in the list\n", step.text.c_str());
                        failed = true;
                    }
                    downs_ = 0;
                    ++next_;
                    return "";
                }
                return key::Down;
            case Step::Shot:
                ++next_;
                Capture(s_.machine, step.text);
                return "";
        }
        return "";
    }
    void Beep() override {}

    bool failed = false;

   private:
    void Capture(const Machine& m, const std::string& name) {
        RgbFrame frame;
        RenderScreen(m.text, m.vga, font_, frame);
        const auto path = out_ / name;
        if (WritePng(path, frame)) {
            std::printf("  %s\n", path.c_str());
        } else {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            failed = true;
        }
    }

    const Session& s_;
    const Font8x16& font_;
    std::filesystem::path out_;
    std::vector<Step> script_;
    std::size_t next_ = 0;
    static constexpr int kMaxDowns = 800;  // one list's worth
    int downs_ = 0;
    const std::string quitKeys_[2] = {"\x1b", "y"};
    int quitStep_ = 0;
};

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
    using zv::Step;
    if (argc != 3) {
        std::fprintf(stderr, "usage: zorvane-screenshots FOLDER OUT\n");
        return 2;
    }
    std::string error;
    const auto font = zv::LoadHexFont(zv::kUnifontPath, &error);
    if (!font) {
        std::fprintf(stderr, "zorvane-screenshots: %s\n", error.c_str());
        return 1;
    }
    std::filesystem::create_directories(argv[2]);
    const std::vector<Step> script = {
        {Step::MoveTo, "Harbour"}, {Step::Key, "t"},         {Step::MoveTo, "PLASMA"},
        {Step::Key, "t"},          {Step::MoveTo, "SUNSET"}, {Step::Shot, "browser.png"},
        {Step::Key, "\r"},         {Step::Shot, "view.png"}, {Step::Key, " "},
    };
    // The session holds the whole image store and name table: too big for the stack.
    auto session = std::make_unique<zv::Session>();
    session->machine.folder = argv[1];
    zv::Camera camera(*session, *font, argv[2], script);
    session->machine.display = &camera;
    std::printf("Writing screenshots to %s\n", argv[2]);
    zv::RunBrowser(*session);
    return camera.failed ? 1 : 0;
}
