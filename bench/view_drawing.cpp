// SPDX-License-Identifier: MIT
// The drawing loops of the three views on the headless display paced as a screen
// someone watches (a look at the clock every 64 polls, a present every frame), with
// their poll before every pixel or box: the time per image pixel of a 320 x 200
// picture. (The headless display of the tests presents and reads input at every
// poll, which no user's display does.)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "platform/graphics.h"
#include "platform/headless_display.h"
#include "records/session.h"
#include "view/full_view.h"
#include "view/quick_view.h"
#include "view/scaled_preview.h"

namespace {

struct ScreenPacedDisplay : zv::HeadlessDisplay {
    zv::PaceRates Rates() const override { return zv::kScreenRates; }
};

struct Bench {
    std::unique_ptr<zv::Session> s = std::make_unique<zv::Session>();
    ScreenPacedDisplay display;

    Bench(int colourMode, const char* type) {
        display.idleLimit = std::numeric_limits<std::uint64_t>::max();
        s->machine.display = &display;
        s->browser.fileType = type;
        s->image.width = 320;
        s->image.height = 200;
        s->image.colourMode = colourMode;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                s->image.pixelRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                    static_cast<std::uint8_t>(x ^ y);
    }
};

// Reports the time per drawn image pixel as "per_pixel" (seconds, shown with an SI
// prefix, so 28n is 28 ns).
void PerPixel(benchmark::State& state, double pixelsPerView) {
    state.counters["per_pixel"] = benchmark::Counter(
        pixelsPerView, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FullView(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)), state.range(0) == 1 ? "BMP" : "TGA");
    for (auto _ : state) {
        zv::SetScreenMode(b.s->machine, 0);  // every view starts from the text screen
        zv::ShowFullView(*b.s);
        benchmark::DoNotOptimize(b.s->machine.vga.pixels.data());
    }
    PerPixel(state, 320.0 * 200.0);
}
BENCHMARK(BM_FullView)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ScaledPreview(benchmark::State& state) {
    Bench b(1, "BMP");
    const int step = static_cast<int>(state.range(0));
    for (auto _ : state) {
        zv::SetScreenMode(b.s->machine, 0);
        b.s->browser.scaleFactor = static_cast<float>(step);
        zv::ShowScaledPreview(*b.s);
        benchmark::DoNotOptimize(b.s->machine.vga.pixels.data());
    }
    const double drawn = static_cast<double>((320 + step - 1) / step) * ((200 + step - 1) / step);
    PerPixel(state, drawn);
}
BENCHMARK(BM_ScaledPreview)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_QuickView(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)), state.range(0) == 1 ? "BMP" : "TGA");
    for (auto _ : state) {
        zv::SetScreenMode(b.s->machine, 0);
        zv::ShowQuickView(*b.s);
        benchmark::DoNotOptimize(b.s->machine.vga.pixels.data());
    }
    // Per image pixel, the four passes together (85,000 polls for 64,000 pixels).
    PerPixel(state, 320.0 * 200.0);
}
BENCHMARK(BM_QuickView)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
