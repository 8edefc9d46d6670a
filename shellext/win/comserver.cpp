// SPDX-License-Identifier: GPL-3.0-or-later
// Module state of the extension DLLs. The counts are process-wide and touched from any
// Explorer thread, hence the interlocked operations.
#include "shellext/win/comserver.h"

namespace tessaly::shell {
namespace {

HMODULE module = nullptr;
LONG liveObjects = 0;
LONG serverLocks = 0;

}  // namespace

void setServerModule(HMODULE handle) { module = handle; }
HMODULE serverModule() { return module; }

std::string serverModulePath() {
  char path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return std::string();
  }
  return std::string(path, length);
}

void objectCreated() { InterlockedIncrement(&liveObjects); }
void objectDestroyed() { InterlockedDecrement(&liveObjects); }
void lockServer(bool lock) {
  if (lock) {
    InterlockedIncrement(&serverLocks);
  } else {
    InterlockedDecrement(&serverLocks);
  }
}
bool serverCanUnload() {
  return InterlockedCompareExchange(&liveObjects, 0, 0) == 0 &&
         InterlockedCompareExchange(&serverLocks, 0, 0) == 0;
}

}  // namespace tessaly::shell
