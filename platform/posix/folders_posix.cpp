// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX folder enumeration through opendir/readdir, in the order the file system yields.
#include "platform/folders.h"

#include <dirent.h>
#include <sys/stat.h>

namespace tessaly::platform {

std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder) {
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) {
    return std::nullopt;
  }
  std::vector<FolderEntry> entries;
  while (dirent* item = readdir(directory)) {
    std::string name = item->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    FolderEntry entry;
    entry.name = name;
    std::string path = folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
    // lstat tells a real folder from a link to one; stat follows links to regular files.
    struct stat own {};
    if (lstat(path.c_str(), &own) == 0) {
      entry.isFolder = S_ISDIR(own.st_mode);
      if (S_ISREG(own.st_mode)) {
        entry.isRegularFile = true;
      } else if (S_ISLNK(own.st_mode)) {
        struct stat target {};
        entry.isRegularFile = stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode);
      }
    }
    entries.push_back(std::move(entry));
  }
  closedir(directory);
  return entries;
}

}  // namespace tessaly::platform
