// SPDX-License-Identifier: GPL-3.0-or-later
// The portable part of FileLock: ownership of the locked handle, moves and release; the
// OS halves in posix/ and win/ only open, lock and close.
#include "platform/filelock.h"

namespace tessaly::platform {

std::optional<FileLock> FileLock::tryAcquire(const std::string& lockPath) {
  std::optional<int> handle = lockHandle(lockPath, false);
  if (!handle) {
    return std::nullopt;
  }
  return FileLock(*handle);
}

std::optional<FileLock> FileLock::acquire(const std::string& lockPath) {
  std::optional<int> handle = lockHandle(lockPath, true);
  if (!handle) {
    return std::nullopt;
  }
  return FileLock(*handle);
}

FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    // The lock this object held is dropped before it takes over the other one.
    if (handle_ >= 0) {
      releaseHandle(handle_);
    }
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

FileLock::~FileLock() {
  if (handle_ >= 0) {
    releaseHandle(handle_);
  }
}

}  // namespace tessaly::platform
