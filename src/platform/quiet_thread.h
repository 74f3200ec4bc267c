// SPDX-License-Identifier: MIT
#pragma once
// Threads beside the main one that take no signal.
//
// A signal sent to the program goes to any of its threads that does not hold it back.
// The handlers that give the terminal back, stop the program and ask for a redraw
// belong to the main thread: it owns the terminal and waits for its keys, and a stop
// taken on another thread, or a continue that wakes no key wait, leaves the screen
// wrong. A thread started here is born with every signal held back, so each one the
// program handles reaches the main thread, or waits there until it takes it.
#include <functional>
#include <thread>

namespace zv {

// Runs `work` on a thread of its own that holds back every signal.
std::thread StartQuietThread(std::function<void()> work);

}  // namespace zv
