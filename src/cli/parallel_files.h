#pragma once
// The files of a command, shared out over worker threads. Each worker owns a session
// of its own (machine, records and a quiet display): the procedures keep all their
// state in the session they are given, so workers share nothing but the queue.
#include <atomic>
#include <cstddef>
#include <functional>

namespace zv {

struct Session;

// The threads worth starting for `files` files: one per processor this process may
// run on, no more than there are files, at least one.
unsigned WorkerCount(std::size_t files);

// Calls task(session, index) once for every index from 0 to count - 1, on `workers`
// threads (the calling thread alone when it is 1), taking the indexes in order from
// one queue. When `stop` becomes true no further index is started; those under way
// finish. The task must not throw.
void ForEachFile(std::size_t count, unsigned workers, const std::atomic<bool>& stop,
                 const std::function<void(Session&, std::size_t)>& task);

}  // namespace zv
