// SPDX-License-Identifier: GPL-3.0-or-later
// Windows file locks: LockFileEx on the handle behind a C run-time descriptor of the
// lock file, so the lock object keeps the same integer handle as elsewhere.
#include "platform/filelock.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

namespace tessaly::platform {

std::optional<int> FileLock::lockHandle(const std::string& lockPath, bool wait) {
  int descriptor = -1;
  if (_sopen_s(&descriptor, lockPath.c_str(), _O_RDWR | _O_CREAT | _O_BINARY | _O_NOINHERIT,
               _SH_DENYNO, _S_IREAD | _S_IWRITE) != 0) {
    return std::nullopt;
  }
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  OVERLAPPED whole{};
  DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  // One byte far past any content locks the file without blocking reads of the content.
  if (!LockFileEx(handle, flags, 0, 1, 0, &whole)) {
    _close(descriptor);
    return std::nullopt;
  }
  return descriptor;
}

void FileLock::releaseHandle(int handle) {
  _close(handle);  // closing the handle releases the lock
}

}  // namespace tessaly::platform
