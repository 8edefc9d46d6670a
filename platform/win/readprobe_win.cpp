// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file for reading only to learn why it cannot be read. The C run-time sets no
// ENAMETOOLONG here, so the reason comes from the system's own error code, and a path of
// MAX_PATH characters or more is too long for the ANSI calls this build opens files with.
#include <windows.h>

#include "platform/files.h"

namespace tessaly::platform {

FileError probeReadable(const std::string& path) {
  if (path.size() >= MAX_PATH) {
    return FileError::kNameTooLong;
  }
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return FileError::kNone;
  }
  switch (GetLastError()) {
    case ERROR_FILENAME_EXCED_RANGE:
      return FileError::kNameTooLong;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return FileError::kNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return FileError::kPermissionDenied;
    case ERROR_DIRECTORY:
      return FileError::kNotAFolder;
    default:
      return FileError::kOther;
  }
}

}  // namespace tessaly::platform
