// SPDX-License-Identifier: GPL-3.0-or-later
// Staging, commit and recovery of a DB's index files through the file writer.
#include "retrieval/indexcommit.h"

#include <memory>

#include "platform/files.h"

namespace tessaly {

std::string stagingBase(const std::string& indexBase) { return indexBase + ".building"; }

std::string commitMarkerPath(const std::string& indexBase) { return indexBase + ".commit"; }

bool isStagingFileName(const std::string& fileName, const std::string& dbName) {
  if (fileName == dbName + ".commit") {
    return true;
  }
  for (const char* extension : kBuildFileExtensions) {
    if (fileName == dbName + ".building" + extension) {
      return true;
    }
  }
  return false;
}

platform::FileStatus startStagedIndex(platform::FileWriter& writer, const std::string& indexBase) {
  // A commit a killed build left halfway goes first: its staged files are complete.
  platform::FileStatus status = finishInterruptedCommit(writer, indexBase);
  for (const char* extension : kBuildFileExtensions) {
    if (!status.ok()) {
      break;
    }
    std::unique_ptr<platform::WritableFile> file;
    status = writer.open(stagingBase(indexBase) + extension, platform::OpenMode::kTruncate, file);
    if (status.ok()) {
      status = file->close();
    }
  }
  return status;
}

platform::FileStatus commitStagedIndex(platform::FileWriter& writer, const std::string& indexBase) {
  const std::string staging = stagingBase(indexBase);
  // The data must be on the disk before the names say it is the index.
  for (const char* extension : kBuildFileExtensions) {
    std::unique_ptr<platform::WritableFile> file;
    platform::FileStatus status =
        writer.open(staging + extension, platform::OpenMode::kAppend, file);
    if (status.ok()) {
      status = file->sync();
    }
    platform::FileStatus closed = file ? file->close() : status;
    if (!status.ok() || !closed.ok()) {
      return status.ok() ? closed : status;
    }
  }
  platform::FileStatus marked = platform::writeWholeFile(writer, commitMarkerPath(indexBase), "");
  if (!marked.ok()) {
    return marked;
  }
  // While the first move fails, no old file is replaced yet: the marker goes again
  // and the old index stays. After that only finishing the move gives a whole index.
  platform::FileStatus first =
      writer.rename(staging + kBuildFileExtensions[0], indexBase + kBuildFileExtensions[0]);
  if (!first.ok()) {
    writer.remove(commitMarkerPath(indexBase));
    return first;
  }
  return finishInterruptedCommit(writer, indexBase);
}

platform::FileStatus finishInterruptedCommit(platform::FileWriter& writer,
                                             const std::string& indexBase) {
  const std::string marker = commitMarkerPath(indexBase);
  if (!platform::pathExists(marker)) {
    return platform::FileStatus::success();
  }
  // A staged file already gone was moved before the interruption.
  for (const char* extension : kBuildFileExtensions) {
    const std::string staged = stagingBase(indexBase) + extension;
    if (platform::pathExists(staged)) {
      platform::FileStatus moved = writer.rename(staged, indexBase + extension);
      if (!moved.ok()) {
        return moved;
      }
    }
  }
  return writer.remove(marker);
}

void discardStagedIndex(platform::FileWriter& writer, const std::string& indexBase) {
  // Behind a marker the old index is already partly replaced: only finishing the move
  // gives a whole index again, so those staged files stay for the next attempt.
  if (platform::pathExists(commitMarkerPath(indexBase))) {
    return;
  }
  for (const char* extension : kBuildFileExtensions) {
    writer.remove(stagingBase(indexBase) + extension);
  }
}

}  // namespace tessaly
