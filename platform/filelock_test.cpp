// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the lock-file lock: exclusion and release on destruction.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/filelock.h"

namespace fs = std::filesystem;
using namespace tessaly::platform;

namespace {

fs::path uniqueLockPath() {
  std::random_device random;
  return fs::temp_directory_path() / ("tessaly_lock_" + std::to_string(random()) + ".lock");
}

}  // namespace

TEST(FileLock, ExcludesASecondHolderUntilReleased) {
  fs::path path = uniqueLockPath();
  {
    std::optional<FileLock> first = FileLock::tryAcquire(path.string());
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(FileLock::tryAcquire(path.string()).has_value());
    FileLock moved = std::move(*first);
    first.reset();  // the moved-from object must not release the lock
    EXPECT_FALSE(FileLock::tryAcquire(path.string()).has_value());
  }
  EXPECT_TRUE(FileLock::tryAcquire(path.string()).has_value());
  EXPECT_TRUE(FileLock::acquire(path.string()).has_value());
  EXPECT_FALSE(FileLock::tryAcquire("/nonexistent-folder/x.lock").has_value());
  fs::remove(path);
}

TEST(FileLock, MoveAssignmentReleasesTheLockItReplaces) {
  fs::path firstPath = uniqueLockPath();
  fs::path secondPath = uniqueLockPath();
  {
    std::optional<FileLock> first = FileLock::tryAcquire(firstPath.string());
    std::optional<FileLock> second = FileLock::tryAcquire(secondPath.string());
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    *first = std::move(*second);
    // The first file's lock went with the assignment; the second's is held by `first`
    // now and survives the moved-from object.
    EXPECT_TRUE(FileLock::tryAcquire(firstPath.string()).has_value());
    second.reset();
    EXPECT_FALSE(FileLock::tryAcquire(secondPath.string()).has_value());
  }
  EXPECT_TRUE(FileLock::tryAcquire(secondPath.string()).has_value());
  fs::remove(firstPath);
  fs::remove(secondPath);
}
