// SPDX-License-Identifier: GPL-3.0-or-later
// Per-user folders on POSIX systems: the XDG variables of the process environment, the
// access(2) probe, and private folders created with mode 0700.
#include "platform/userfolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tessaly::platform {

std::optional<UserFolders> userFolders() {
  return xdgUserFolders([](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
  });
}

bool isWritableFolder(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         access(path.c_str(), W_OK | X_OK) == 0;
}

std::string createPrivateFolders(const std::string& path) {
  if (path.empty()) {
    return "no folder named";
  }
  // Each prefix ending before a separator, then the whole path: parents first.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string folder = end == std::string::npos ? path : path.substr(0, end);
    struct stat info {};
    if (!folder.empty() && stat(folder.c_str(), &info) != 0) {
      if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return "cannot create the folder " + folder + ": " + std::strerror(errno);
      }
    } else if (!folder.empty() && !S_ISDIR(info.st_mode)) {
      return folder + " is not a folder";
    }
    if (end == std::string::npos) {
      break;
    }
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return path + " is not a folder";
  }
  return std::string();
}

}  // namespace tessaly::platform
