// SPDX-License-Identifier: GPL-3.0-or-later
// Running the finder's workers on threads of their own and handing their results to the
// GUI thread. The count of running workers tells the program whether it can end
// normally or must end with the workers still at work.
#pragma once

#include <functional>

namespace tessaly {

// Runs `work` on a new thread and returns at once. The thread counts as running until
// `work` has returned. Safe for concurrent use.
void startWorker(std::function<void()> work);

// The number of workers still running. Safe for concurrent use.
int runningWorkers();

// Runs `task` on the GUI thread, after the events already queued there. Callable from
// any thread while the application object exists.
void runOnGuiThread(std::function<void()> task);

}  // namespace tessaly
