// SPDX-License-Identifier: MIT
// The batch conversion through the real program on the headless display: start-up
// in a folder of BMP files, T on every listed file page by page, F6, Down (TGA),
// Enter, then Esc and Y. Prints the seconds from the Enter that closes the dialog to
// the command loop's next poll, that is the whole batch with its redraws.
//
//   batch_headless <folder>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/browser.h"
#include "platform/headless_display.h"
#include "platform/keys.h"
#include "records/session.h"

namespace {

class TimingDisplay : public zv::HeadlessDisplay {
   public:
    std::string PollInput(int waitMs) override {
        const auto now = std::chrono::steady_clock::now();
        if (armed && !done) {
            end = now;
            done = true;
        }
        std::string k = HeadlessDisplay::PollInput(waitMs);
        if (k == zv::key::Enter && !armed) {
            start = now;
            armed = true;
        }
        return k;
    }
    bool armed = false, done = false;
    std::chrono::steady_clock::time_point start, end;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder of BMP files>\n", argv[0]);
        return 2;
    }
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(argv[1]))
        if (e.path().extension() == ".bmp" || e.path().extension() == ".BMP") ++files;
    if (files > 800) files = 800;

    TimingDisplay display;
    for (std::size_t i = 1; i <= files; ++i) {
        display.AddKey("t");
        if (i % 80 == 0 && i < files) display.AddKey(zv::key::PgDn);
    }
    display.AddKeys({zv::key::F6, zv::key::Down, zv::key::Enter, zv::key::Esc, "y"});

    auto session = std::make_unique<zv::Session>();
    session->machine.folder = argv[1];
    session->machine.display = &display;
    zv::RunBrowser(*session);
    if (!display.done) {
        std::fprintf(stderr, "the batch did not run\n");
        return 1;
    }
    std::printf("%.6f\n", std::chrono::duration<double>(display.end - display.start).count());
    return 0;
}
