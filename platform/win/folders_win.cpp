// SPDX-License-Identifier: GPL-3.0-or-later
// Windows folder enumeration through FindFirstFile with the wildcard "*".
#include "platform/folders.h"

#include <windows.h>

namespace tessaly::platform {

std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder) {
  std::string pattern = folder;
  if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') {
    pattern += '\\';
  }
  pattern += '*';
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    // An empty drive has no entries at all, not even "." and "..".
    if (GetLastError() == ERROR_FILE_NOT_FOUND) {
      return std::vector<FolderEntry>{};
    }
    return std::nullopt;
  }
  std::vector<FolderEntry> entries;
  do {
    std::string name = found.cFileName;
    if (name == "." || name == "..") {
      continue;
    }
    FolderEntry entry;
    entry.name = name;
    const bool directory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A junction or a folder link is not walked into, so a walk cannot run in a cycle.
    const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    entry.isFolder = directory && !link;
    entry.isRegularFile = !directory;
    entries.push_back(std::move(entry));
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return entries;
}

}  // namespace tessaly::platform
