// SPDX-License-Identifier: MIT
// Start-up to the first screen on the headless display: the browser's first drawing
// and the listing of its folder, in folders of 10 to 100,000 matching names (empty
// files; the listing never reads them), and the listing alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/browser.h"
#include "platform/headless_display.h"
#include "platform/listing.h"
#include "records/session.h"

namespace {

namespace fs = std::filesystem;

// One folder per size, made once for the whole run and removed at its end.
class Folders {
   public:
    ~Folders() {
        for (const auto& [count, folder] : made_) fs::remove_all(folder);
    }
    const fs::path& Of(int count) {
        auto it = made_.find(count);
        if (it != made_.end()) return it->second;
        fs::path folder = fs::temp_directory_path() /
                          ("zv-start-" + std::to_string(getpid()) + "-" + std::to_string(count));
        fs::create_directories(folder);
        for (int i = 0; i < count; ++i) {
            // Names in no particular order, so the listing has to order them.
            char name[32];
            std::snprintf(name, sizeof name, "P%06d.BMP", static_cast<int>((i * 7919LL) % count));
            const int fd = ::open((folder / name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0) ::close(fd);
        }
        return made_.emplace(count, std::move(folder)).first->second;
    }

   private:
    std::map<int, fs::path> made_;
};

Folders& TheFolders() {
    static Folders folders;
    return folders;
}

// Both benchmarks over the same folder sizes, in milliseconds.
void FolderSizes(benchmark::internal::Benchmark* b) {
    b->ArgName("names")->Arg(10)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

void BM_StartBrowser(benchmark::State& state) {
    const fs::path& folder = TheFolders().Of(static_cast<int>(state.range(0)));
    zv::HeadlessDisplay display;
    for (auto _ : state) {
        auto s = std::make_unique<zv::Session>();
        s->machine.folder = folder;
        s->machine.display = &display;
        zv::StartBrowser(*s);
        benchmark::DoNotOptimize(s->browser.fileNames[0][0].data());
    }
}
BENCHMARK(BM_StartBrowser)->Apply(FolderSizes);

void BM_ListFiles(benchmark::State& state) {
    zv::Machine m;
    m.folder = TheFolders().Of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const zv::FolderListing listing = zv::ListFiles(m, "bmp", 800);
        benchmark::DoNotOptimize(listing.names.data());
    }
}
BENCHMARK(BM_ListFiles)->Apply(FolderSizes);

}  // namespace
BENCHMARK_MAIN();
