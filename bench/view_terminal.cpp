// SPDX-License-Identifier: MIT
// From the key to the finished picture on a terminal: the Enter command's probe,
// load and full view of a 320 x 200 BMP with the terminal display presenting as it
// does for the user, until the last byte of the picture is written. The terminal is
// a pseudo-terminal whose other side a thread reads as fast as it can, so this is
// the program's own time, for the symbols and for the sixel output.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "image/bmp_reader.h"
#include "platform/graphics.h"
#include "platform/terminal/terminal_display.h"
#include "records/session.h"
#include "view/full_view.h"

namespace {

namespace fs = std::filesystem;

// An 8-bit BMP of 320 x 200 with a colourful pattern and a 6-bit ramp palette.
std::vector<char> MakeBmp() {
    std::vector<char> f(54 + 1024, 0);
    auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) f[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put(2, 54 + 1024 + 64000, 4);
    put(10, 54 + 1024, 4);
    put(14, 40, 4);
    put(18, 320, 4);
    put(22, 200, 4);
    put(26, 1, 2);
    put(28, 8, 2);
    for (int i = 0; i < 256; ++i) {
        f[54 + 4 * static_cast<std::size_t>(i)] = static_cast<char>((i % 64) * 4);
        f[55 + 4 * static_cast<std::size_t>(i)] = static_cast<char>((i / 4) * 4);
        f[56 + 4 * static_cast<std::size_t>(i)] = static_cast<char>((63 - i % 64) * 4);
    }
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) f.push_back(static_cast<char>((x * x / 64 + y * 3) & 255));
    return f;
}

struct PtyBench {
    int master = -1, slave = -1;
    std::atomic<bool> stop{false};
    std::thread reader;
    fs::path folder;
    std::unique_ptr<zv::Session> s = std::make_unique<zv::Session>();
    std::unique_ptr<zv::TerminalDisplay> display;

    explicit PtyBench(zv::GraphicsProtocol protocol) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        openpty(&master, &slave, nullptr, nullptr, &size);
        reader = std::thread([this] {
            char buffer[65536];
            while (!stop) {
                if (read(master, buffer, sizeof buffer) <= 0) break;
            }
        });
        folder = fs::temp_directory_path() / ("zv-bench-" + std::to_string(getpid()));
        fs::create_directories(folder);
        const std::vector<char> bmp = MakeBmp();
        std::ofstream(folder / "PIC.BMP", std::ios::binary)
            .write(bmp.data(), static_cast<std::streamsize>(bmp.size()));

        zv::TerminalOptions options;
        options.inFd = options.outFd = slave;
        options.term = "xterm-256color";
        options.colourTerm = "truecolor";
        options.handleSignals = false;
        zv::GraphicsSupport g;
        g.protocol = protocol;
        g.cellWidth = 10;  // an xterm cell: the sixel picture is 640 x 480
        g.cellHeight = 20;
        options.graphics = g;
        std::string error;
        display = zv::TerminalDisplay::Start(options, &error);
        s->machine.folder = folder.string();
        s->machine.display = display.get();
        s->browser.fileType = "BMP";
        s->browser.currentName = "PIC.BMP";
    }
    ~PtyBench() {
        display.reset();  // closes its descriptors of the terminal
        stop = true;
        close(slave);
        close(master);
        reader.join();
        fs::remove_all(folder);
    }
};

void BM_KeyToPicture(benchmark::State& state) {
    PtyBench b(static_cast<zv::GraphicsProtocol>(state.range(0)));
    zv::Machine& m = b.s->machine;
    for (auto _ : state) {
        state.PauseTiming();
        zv::SetScreenMode(m, 0);  // the browser's text screen, on the terminal
        m.pacer.PresentNow(*m.display, m);
        state.ResumeTiming();
        zv::ProbeHeader(*b.s);
        zv::LoadBmp(*b.s);
        zv::ShowFullView(*b.s);
        m.pacer.PresentNow(*m.display, m);  // the finished picture, written whole
    }
}
BENCHMARK(BM_KeyToPicture)
    ->Arg(static_cast<int>(zv::GraphicsProtocol::Symbols))
    ->Arg(static_cast<int>(zv::GraphicsProtocol::Sixel))
    ->ArgName("protocol")
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
