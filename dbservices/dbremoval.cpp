// SPDX-License-Identifier: GPL-3.0-or-later
// Removing one DB from the catalogue file under the catalogue lock.
#include "dbservices/dbremoval.h"

#include <optional>

#include "dbservices/indexworker.h"
#include "dbservices/tagscanner.h"
#include "platform/filelock.h"

namespace tessaly {

DbRemoval removeDbEntry(const FinderPaths& paths, const DbRecord& entry, std::size_t position) {
  DbRemoval removal;
  bool building = false;
  bool matched = false;
  platform::FileStatus lockFailure;
  CatalogueEditStatus status = editCatalogue(
      paths.cataloguePath, paths.tempFolder,
      [&](Catalogue& onDisk) {
        std::optional<std::size_t> nearest;
        for (std::size_t i = 0; i < onDisk.size(); ++i) {
          if (onDisk[i].name != entry.name || !equalsIgnoreCase(onDisk[i].link, entry.link)) {
            continue;
          }
          auto distance = [position](std::size_t at) {
            return at > position ? at - position : position - at;
          };
          if (!nearest || distance(i) < distance(*nearest)) {
            nearest = i;
          }
        }
        if (!nearest) {
          return false;
        }
        matched = true;
        const std::string lockPath = dbBuildLockPath(paths, entry.link, entry.name);
        if (!platform::FileLock::tryAcquire(lockPath)) {
          // Only a lock file that exists and is held means a build in progress.
          lockFailure = canCreateLockFile(lockPath);
          building = lockFailure.ok();
          return false;
        }
        onDisk.erase(onDisk.begin() + static_cast<std::ptrdiff_t>(*nearest));
        return true;
      },
      &removal.catalogue, &removal.notes);
  if (status == CatalogueEditStatus::kFailed) {
    removal.status = DbRemovalStatus::kFailed;
  } else if (!lockFailure.ok()) {
    removal.status = DbRemovalStatus::kFailed;
    removal.notes.failure = "cannot create the lock file " + lockFailure.path + ": " +
                            platform::describeFileError(lockFailure.error);
  } else if (building) {
    removal.status = DbRemovalStatus::kBuilding;
  } else if (!matched) {
    removal.status = DbRemovalStatus::kNotFound;
  } else {
    removal.status = DbRemovalStatus::kRemoved;
  }
  return removal;
}

}  // namespace tessaly
