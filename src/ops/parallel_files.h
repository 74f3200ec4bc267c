// SPDX-License-Identifier: MIT
#pragma once
// The files of a command or of the browser's batch, shared out over worker threads.
// Each worker owns a session of its own (machine, records and a quiet display): the
// procedures keep all their state in the session they are given, so workers share
// nothing but the queue and the file services' registry of unfinished temporary
// files, which takes its entries atomically.
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>

namespace zv {

struct Session;

// The threads worth starting for `files` files: one per processor this process may
// run on, no more than there are files nor than `limit`, at least one.
unsigned WorkerCount(std::size_t files, unsigned limit = ~0u);

// The most workers a convert uses unless -j says otherwise, and the browser's batch. Each new output is one
// change of its folder (the unnamed file linked under its name), and the kernel makes
// the changes of one folder one at a time. Measured over 8,000 files of 320 x 200
// into one folder on 15 processors (others busy meanwhile), medians over cp: 1.48,
// 0.98, 0.78, 0.69 and 0.56 on 1, 2, 4, 6 and 8 workers; in another run 0.55, 0.42,
// 0.47 and 0.44 on 6, 8, 10 and 12. Past 8 the workers mostly wait on the folder and
// on one another.
inline constexpr unsigned kConvertWorkers = 8;

// Calls task(session, index) once for every index from 0 to count - 1, on `workers`
// threads (the calling thread alone when it is 1), taking the indexes in order from
// one queue. When `stop` becomes true no further index is started; those under way
// finish. The task must not throw.
void ForEachFile(std::size_t count, unsigned workers, const std::atomic<bool>& stop,
                 const std::function<void(Session&, std::size_t)>& task);

// The next index for a worker to take: none when all are taken or `stop` is true.
using NextIndex = std::function<std::optional<std::size_t>()>;
// As ForEachFile, for work that keeps something of its own over all the files one
// worker takes (and finishes it after the last): run(session, next) is called once on
// every worker and takes its indexes from next() until there is none.
void ForEachWorker(std::size_t count, unsigned workers, const std::atomic<bool>& stop,
                   const std::function<void(Session&, const NextIndex&)>& run);

}  // namespace zv
