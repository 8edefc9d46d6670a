// POSIX file locks: flock on an open descriptor of the lock file.
#include "platform/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tessaly::platform {
namespace {

std::optional<int> lockFile(const std::string& lockPath, bool wait) {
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

}  // namespace

std::optional<FileLock> FileLock::tryAcquire(const std::string& lockPath) {
  std::optional<int> handle = lockFile(lockPath, false);
  if (!handle) {
    return std::nullopt;
  }
  return FileLock(*handle);
}

std::optional<FileLock> FileLock::acquire(const std::string& lockPath) {
  std::optional<int> handle = lockFile(lockPath, true);
  if (!handle) {
    return std::nullopt;
  }
  return FileLock(*handle);
}

FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (handle_ >= 0) {
      close(handle_);
    }
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

FileLock::~FileLock() {
  if (handle_ >= 0) {
    close(handle_);  // closing the last descriptor releases the flock
  }
}

}  // namespace tessaly::platform
