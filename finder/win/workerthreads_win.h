// SPDX-License-Identifier: GPL-3.0-or-later
// The finder's worker threads on Windows, with a count of those still running.
#pragma once

#include <functional>

namespace tessaly {

// Runs `work` on a new detached thread and returns at once; the thread counts as running
// until `work` returns. Safe for concurrent use.
void startWorkerThread(std::function<void()> work);

// Workers still running. Safe for concurrent use.
int runningWorkerThreads();

}  // namespace tessaly
