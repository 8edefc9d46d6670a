// SPDX-License-Identifier: GPL-3.0-or-later
// Signal handlers that only set a lock-free flag: nothing else is safe inside a handler.
#include "cli/interruption.h"

#include <csignal>

namespace tessaly::cli {
namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set in a signal handler");

using Handler = void (*)(int);
Handler previousInterrupt = SIG_DFL;
Handler previousTerminate = SIG_DFL;

extern "C" void onSignal(int signal) {
  interrupted.store(true);
  // The next one of the same kind ends the program as it would have without us.
  std::signal(signal, SIG_DFL);
}

}  // namespace

InterruptionGuard::InterruptionGuard() {
  interrupted.store(false);
  previousInterrupt = std::signal(SIGINT, onSignal);
  previousTerminate = std::signal(SIGTERM, onSignal);
}

InterruptionGuard::~InterruptionGuard() {
  std::signal(SIGINT, previousInterrupt == SIG_ERR ? SIG_DFL : previousInterrupt);
  std::signal(SIGTERM, previousTerminate == SIG_ERR ? SIG_DFL : previousTerminate);
}

const std::atomic<bool>& InterruptionGuard::flag() const { return interrupted; }

}  // namespace tessaly::cli
