// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting the index files of a DB, for a removal that takes its index along: only the
// files a build writes, wherever its index lies, and their folders once empty.
#pragma once

#include <string>
#include <vector>

#include "dbservices/startup.h"
#include "platform/filewriter.h"

namespace tessaly {

struct IndexDeletion {
  std::vector<std::string> deletedFiles;    // in the order they were deleted
  std::vector<std::string> removedFolders;  // index folders (and empty cache folders above)
  std::vector<platform::FileStatus> failures;  // files that stay, with the cause
};

// Deletes the index files of the DB `dbName` of `folder` where this user's builds write
// them and where its searches read them (platform::locateIndex with the index cache of
// `paths`; usually one place, in place or in the cache): the files named dbName plus
// an index file extension, and the staging files and commit marker a build leaves
// (isStagingFileName). Any other file stays, and so does its folder; an index folder
// left empty is removed, and in the cache so are the empty folders above it up to the
// cache folder itself. Each place is cleared under its commit lock, so no search reads
// a half-deleted index. REQUIRES: the caller holds the DB's build lock
// (dbBuildLockPath), so no build of this user writes meanwhile.
IndexDeletion deleteIndexFiles(const FinderPaths& paths, const std::string& folder,
                               const std::string& dbName, platform::FileWriter* writer = nullptr);

}  // namespace tessaly
