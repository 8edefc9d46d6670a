// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl-C (SIGINT) and SIGTERM as a flag that a long command checks, so it can stop its
// work, clean up and say so instead of dying half-way.
#pragma once

#include <atomic>

namespace tessaly::cli {

// While an object lives, the first SIGINT or SIGTERM sets flag() instead of ending the
// program; a second one ends it at once, as the user then insists. The destructor puts
// the earlier handling back. One object at a time per process; not for threads to share
// beyond reading flag().
class InterruptionGuard {
 public:
  InterruptionGuard();
  ~InterruptionGuard();
  InterruptionGuard(const InterruptionGuard&) = delete;
  InterruptionGuard& operator=(const InterruptionGuard&) = delete;

  // True once a signal arrived; safe to read from any thread.
  const std::atomic<bool>& flag() const;
  bool raised() const { return flag().load(); }
};

}  // namespace tessaly::cli
