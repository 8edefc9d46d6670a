// SPDX-License-Identifier: GPL-3.0-or-later
// Per-user folders on Windows: none apart from the install root, which keeps the
// catalogue, the scratch folder and the indexes as it always has.
#include "platform/userfolders.h"

#include <windows.h>

namespace tessaly::platform {

std::optional<UserFolders> userFolders() { return std::nullopt; }

bool isWritableFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string createPrivateFolders(const std::string& path) {
  // Parents first; the folders take the ACL they inherit, as the install root's do.
  for (std::size_t end = path.find_first_of("\\/", 3);; end = path.find_first_of("\\/", end + 1)) {
    const std::string folder = end == std::string::npos ? path : path.substr(0, end);
    if (!folder.empty() && !CreateDirectoryA(folder.c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
      return "cannot create the folder " + folder;
    }
    if (end == std::string::npos) {
      break;
    }
  }
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return path + " is not a folder";
  }
  return std::string();
}

}  // namespace tessaly::platform
