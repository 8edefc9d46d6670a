// Tests of the lock-file lock: exclusion, release on destruction and on process end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/childprocess.h"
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

TEST(FileLock, AKilledHolderReleasesTheLock) {
  fs::path path = uniqueLockPath();
  // util-linux flock(1) holds the lock for the child; -o keeps it from the command, so
  // killing flock alone must free the lock.
  if (!fs::exists("/usr/bin/flock")) {
    GTEST_SKIP() << "/usr/bin/flock not installed";
  }
  long child = startProcess("/usr/bin/flock", {"flock", "-o", path.string(), "sleep", "3"});
  ASSERT_GT(child, 0);
  bool heldByChild = false;
  for (int i = 0; i < 200 && !heldByChild; ++i) {
    heldByChild = !FileLock::tryAcquire(path.string()).has_value();
    if (!heldByChild) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  EXPECT_TRUE(heldByChild);
  ASSERT_TRUE(killProcess(child));
  EXPECT_EQ(waitProcess(child), 128 + 9);
  // flock forks before its child closes the locked descriptor; on a busy machine the
  // kill can land before that close, and the child holds the lock a moment longer. A
  // lock that is really left behind stays held until sleep ends, 3 s on; one second of
  // polling tells the two apart.
  bool freed = false;
  for (int i = 0; i < 100 && !freed; ++i) {
    freed = FileLock::tryAcquire(path.string()).has_value();
    if (!freed) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  EXPECT_TRUE(freed);
  fs::remove(path);
}
