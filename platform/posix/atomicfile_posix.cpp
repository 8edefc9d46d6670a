// POSIX whole-file replacement: a new file with a random name beside the target, written,
// flushed to the disk and renamed over it.
#include "platform/atomicfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace tessaly::platform {
namespace {

bool writeAll(int handle, std::string_view contents) {
  while (!contents.empty()) {
    ssize_t written = write(handle, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string folderOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool replaceFileAtomically(const std::string& path, std::string_view contents) {
  // O_EXCL with a random name instead of mkstemp: the new file gets the usual
  // permissions (0666 less the umask) like any file the user creates.
  std::random_device random;
  std::string temporary;
  int handle = -1;
  for (int attempt = 0; attempt < 100 && handle < 0; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    temporary = path + suffix;
    handle = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (handle < 0 && errno != EEXIST) {
      return false;
    }
  }
  if (handle < 0) {
    return false;
  }
  bool ok = writeAll(handle, contents) && fsync(handle) == 0;
  ok = close(handle) == 0 && ok;
  if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  // Make the rename itself durable; failing here does not undo a completed rename.
  int folder = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

}  // namespace tessaly::platform
