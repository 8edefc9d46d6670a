// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX file locks: flock on an open descriptor of the lock file.
#include "platform/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tessaly::platform {

std::optional<int> FileLock::lockHandle(const std::string& lockPath, bool wait) {
  int handle = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (handle < 0) {
    return std::nullopt;
  }
  int result = 0;
  do {
    result = flock(handle, LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    close(handle);
    return std::nullopt;
  }
  return handle;
}

void FileLock::releaseHandle(int handle) {
  close(handle);  // closing the last descriptor releases the flock
}

}  // namespace tessaly::platform
