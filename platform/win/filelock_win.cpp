// Windows file locks: LockFileEx on the handle behind a C run-time descriptor of the
// lock file, so the lock object keeps the same integer handle as elsewhere.
#include "platform/filelock.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

namespace tessaly::platform {
namespace {

std::optional<int> lockFile(const std::string& lockPath, bool wait) {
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
      _close(handle_);
    }
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

FileLock::~FileLock() {
  if (handle_ >= 0) {
    _close(handle_);  // closing the handle releases the lock
  }
}

}  // namespace tessaly::platform
