// SPDX-License-Identifier: MIT
#include "ops/parallel_files.h"

#include <sched.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "ops/quiet_display.h"
#include "records/session.h"

namespace zv {
namespace {

unsigned UsableProcessors() {
    // The processors this process is allowed on (taskset, a container's share), which
    // can be fewer than the machine has.
    cpu_set_t set;
    // The call fails when the machine has more processors than a cpu_set_t can hold; the count
    // below then stands in.
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

void Work(std::atomic<std::size_t>& next, std::size_t count, const std::atomic<bool>& stop,
          const std::function<void(Session&, const NextIndex&)>& run) {
    // The session holds the whole image store and name table: too big for a stack.
    auto session = std::make_unique<Session>();
    QuietDisplay display;
    session->machine.display = &display;
    const NextIndex take = [&]() -> std::optional<std::size_t> {
        // Tested before an index is taken, so a stop claims no further file but lets those under
        // way finish.
        if (stop.load()) return std::nullopt;
        // One atomic step, so no two workers get the same index. The counter runs past the end:
        // with count 3 and two workers, 0, 1 and 2 are handed out, then 3 and 4 end the workers.
        const std::size_t index = next.fetch_add(1);
        if (index >= count) return std::nullopt;
        return index;
    };
    run(*session, take);
}

}  // namespace

unsigned WorkerCount(std::size_t files, unsigned limit) {
    // 3 files, limit 8 and 16 processors give 3 workers; 0 files give 0, raised to 1 below.
    const std::size_t most = std::min<std::size_t>({files, limit, UsableProcessors()});
    return static_cast<unsigned>(std::max<std::size_t>(most, 1));
}

void ForEachWorker(std::size_t count, unsigned workers, const std::atomic<bool>& stop,
                   const std::function<void(Session&, const NextIndex&)>& run) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread is a worker too: 4 workers start three threads.
    for (unsigned i = 1; i < workers; ++i) threads.emplace_back([&] { Work(next, count, stop, run); });
    Work(next, count, stop, run);
    // The threads hold references to this call's locals and arguments, so it must outlast them.
    for (std::thread& t : threads) t.join();
}

void ForEachFile(std::size_t count, unsigned workers, const std::atomic<bool>& stop,
                 const std::function<void(Session&, std::size_t)>& task) {
    // A worker's tasks share one session: each finds it as the last left it.
    ForEachWorker(count, workers, stop, [&](Session& s, const NextIndex& next) {
        while (const std::optional<std::size_t> index = next()) task(s, *index);
    });
}

}  // namespace zv
