// SPDX-License-Identifier: GPL-3.0-or-later
// Detached worker threads: a worker still running when the window closes ends with the
// process, which leaves without tearing down what the worker uses.
#include "finder/win/workerthreads_win.h"

#include <atomic>
#include <thread>

namespace tessaly {
namespace {
std::atomic<int> gRunning{0};
}  // namespace

void startWorkerThread(std::function<void()> work) {
  gRunning.fetch_add(1);
  std::thread([work = std::move(work)] {
    work();
    gRunning.fetch_sub(1);
  }).detach();
}

int runningWorkerThreads() { return gRunning.load(); }

}  // namespace tessaly
