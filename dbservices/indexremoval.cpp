// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting a DB's index files, and nothing else, in place and in the index cache.
#include "dbservices/indexremoval.h"

#include <optional>

#include "retrieval/indexcommit.h"
#include "dbservices/folderwalk.h"
#include "dbservices/indexworker.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/storage.h"

namespace tessaly {
namespace {

bool isIndexFileName(const std::string& fileName, const std::string& dbName) {
  for (const char* extension : kBuildFileExtensions) {
    if (fileName == dbName + extension) {
      return true;
    }
  }
  return isStagingFileName(fileName, dbName);
}

std::string parentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

void clearIndexFolder(const FinderPaths& paths, const std::string& indexFolder,
                      const std::string& dbName, const std::string& stopAt,
                      platform::FileWriter& writer, IndexDeletion& deletion) {
  if (!platform::isDirectory(indexFolder)) {
    return;
  }
  {
    std::optional<platform::FileLock> commitLock =
        platform::FileLock::acquire(commitLockPath(paths.tempFolder, indexFolder));
    for (const std::string& file : listAllFiles(indexFolder)) {
      if (!isIndexFileName(file.substr(indexFolder.size() + 1), dbName)) {
        continue;
      }
      platform::FileStatus status = writer.remove(file);
      if (status.ok()) {
        deletion.deletedFiles.push_back(file);
      } else {
        deletion.failures.push_back(status);
      }
    }
  }
  // Only empty folders go: a folder that holds anything else is not Tessaly's alone.
  std::string folder = indexFolder;
  while (!folder.empty() && platform::removeEmptyFolder(folder)) {
    deletion.removedFolders.push_back(folder);
    folder = parentOf(folder);
    if (stopAt.empty() || folder.size() <= stopAt.size() ||
        folder.compare(0, stopAt.size() + 1, stopAt + "/") != 0) {
      break;
    }
  }
}

}  // namespace

IndexDeletion deleteIndexFiles(const FinderPaths& paths, const std::string& folder,
                               const std::string& dbName, platform::FileWriter* writer) {
  IndexDeletion deletion;
  platform::FileWriter& files = platform::fileWriterOr(writer);
  const platform::IndexPlace place = platform::locateIndex(paths.indexCacheFolder, folder, dbName);
  auto clearPlace = [&](const std::string& indexFolder) {
    // Empty cache folders above the index folder go too; the folders above an index in
    // place are the user's own.
    const bool cached = !place.cacheFolder.empty() && indexFolder == place.cacheFolder;
    clearIndexFolder(paths, indexFolder, dbName, cached ? paths.indexCacheFolder : std::string(),
                     files, deletion);
  };
  clearPlace(place.buildFolder);
  if (place.searchFolder != place.buildFolder) {
    clearPlace(place.searchFolder);
  }
  return deletion;
}

}  // namespace tessaly
