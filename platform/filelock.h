// SPDX-License-Identifier: GPL-3.0-or-later
// Advisory locks on lock files, so that processes sharing an index or a scratch file
// take turns: two builds of one DB never interleave.
#pragma once

#include <optional>
#include <string>

namespace tessaly::platform {

// An exclusive lock on a lock file, held until the object is destroyed (or the process
// ends, also when it is killed). The lock file is created when missing and never
// deleted: deleting a locked file would let a second process lock a new file of the
// same name. Moves, never copies. Locks are per open file, so two FileLock objects of
// one process on one path also exclude each other.
class FileLock {
 public:
  // Takes the lock if it is free; none when another holder has it or the lock file
  // cannot be created.
  static std::optional<FileLock> tryAcquire(const std::string& lockPath);
  // Waits until the lock is free; none only when the lock file cannot be created.
  static std::optional<FileLock> acquire(const std::string& lockPath);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int handle) : handle_(handle) {}
  // The OS half (posix/ or win/): opens or creates the lock file and locks it, waiting
  // for the holder when `wait` is set; returns the open handle, or none on failure (the
  // file is closed again). releaseHandle closes a handle, which drops its lock.
  static std::optional<int> lockHandle(const std::string& lockPath, bool wait);
  static void releaseHandle(int handle);

  int handle_ = -1;
};

}  // namespace tessaly::platform
