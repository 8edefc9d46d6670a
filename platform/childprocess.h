// SPDX-License-Identifier: GPL-3.0-or-later
// Child processes that run beside the caller: start without waiting, kill, wait. Tests
// use them to interrupt a running program at chosen moments.
#pragma once

#include <string>
#include <vector>

namespace tessaly::platform {

// Starts `program` (a path, never looked up through a shell or PATH) with `arguments`
// (arguments[0] is the child's argument 0) and returns at once. Returns the child's
// process id, or -1 when it could not be started.
long startProcess(const std::string& program, const std::vector<std::string>& arguments);

// Ends the child at once (SIGKILL here); it gets no chance to clean up. True when the
// signal was delivered.
bool killProcess(long processId);

// Asks the child to stop as Ctrl-C on its terminal (SIGINT) or a shutdown (SIGTERM) would,
// so it can clean up. True when the request was delivered; false where the platform has
// no such request for a child (Windows), and tests that need it are skipped there.
bool interruptProcess(long processId, bool terminate = false);

// Waits for the child to end; returns its exit status 0..255, 128 + signal number when
// it was killed, or -1 on error. Each child must be waited for once.
int waitProcess(long processId);

}  // namespace tessaly::platform
