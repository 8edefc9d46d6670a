// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file for reading only to learn why it cannot be read: errno holds the
// reason, ENAMETOOLONG for a path beyond the system's limit.
#include <cerrno>
#include <cstdio>

#include "platform/files.h"

namespace tessaly::platform {

FileError probeReadable(const std::string& path) {
  errno = 0;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    std::fclose(file);
    return FileError::kNone;
  }
  switch (errno) {
    case ENAMETOOLONG:
      return FileError::kNameTooLong;
    case ENOENT:
      return FileError::kNotFound;
    case EACCES:
    case EPERM:
      return FileError::kPermissionDenied;
    case ENOTDIR:
      return FileError::kNotAFolder;
    default:
      return FileError::kOther;
  }
}

}  // namespace tessaly::platform
