/*
 * Remembers one thread's ID and compares later callers with it, aborting in builds without NDEBUG.
 */
#include "host/base/MainThread.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace hs {

namespace {
std::thread::id gMainThread;
}

void MainThread::Record() { gMainThread = std::this_thread::get_id(); }

// A default-constructed ID means nothing is recorded yet, so every thread passes until Record
// runs.
bool MainThread::IsCurrent() { return gMainThread == std::thread::id() || gMainThread == std::this_thread::get_id(); }

void MainThread::Check(const char* where) {
#ifndef NDEBUG
  if (!IsCurrent()) {
    std::fprintf(stderr, "host: %s called off the main thread\n", where);
    std::abort();
  }
#else
  (void)where;
#endif
}

}  // namespace hs
