// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX access rights: the "other" bits tell whether every user may read.
#include "platform/access.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace tessaly::platform {
namespace {

// The process's umask, read without changing it: umask() both reads and sets, which is
// a race with any thread that creates a file meanwhile. Linux tells it in
// /proc/self/status; elsewhere the common 022.
mode_t currentUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0) {
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8) & 0777);
    }
  }
  return 022;
}

}  // namespace

bool isOpenToEveryone(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    return (info.st_mode & S_IROTH) != 0 && (info.st_mode & S_IXOTH) != 0;
  }
  return (info.st_mode & S_IROTH) != 0;
}

FileStatus setOwnerOnly(const std::string& path, bool ownerOnly) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    return FileStatus::failure(errno == ENOENT ? FileError::kNotFound : FileError::kOther, path,
                               errno);
  }
  const bool folder = S_ISDIR(info.st_mode);
  mode_t mode = folder ? 0700 : 0600;
  if (!ownerOnly) {
    mode = (folder ? 0777 : 0666) & ~currentUmask();
  }
  if (chmod(path.c_str(), mode) != 0) {
    return FileStatus::failure(errno == EACCES || errno == EPERM ? FileError::kPermissionDenied
                                                                 : FileError::kOther,
                               path, errno);
  }
  return FileStatus::success();
}

}  // namespace tessaly::platform
