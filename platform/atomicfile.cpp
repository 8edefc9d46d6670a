// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file replacement through the file writer: a new file with a random name beside
// the target, written, synced and renamed over it.
#include "platform/atomicfile.h"

#include <cstdio>
#include <memory>
#include <random>

namespace tessaly::platform {

FileStatus replaceFile(FileWriter& writer, const std::string& path, std::string_view contents,
                       bool ownerOnly) {
  // An exclusive create with a random name: two writers never share a temporary file.
  std::random_device random;
  std::string temporary;
  std::unique_ptr<WritableFile> file;
  FileStatus status;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    temporary = path + suffix;
    status = writer.open(temporary, ownerOnly ? OpenMode::kExclusiveOwnerOnly : OpenMode::kExclusive,
                         file);
    if (status.ok() || !writer.isAlreadyExists(status)) {
      break;
    }
  }
  if (!status.ok()) {
    return status;
  }
  status = file->append(contents);
  if (status.ok()) {
    status = file->sync();
  }
  FileStatus closed = file->close();
  if (status.ok()) {
    status = closed;
  }
  if (status.ok()) {
    status = writer.rename(temporary, path);
  }
  if (!status.ok()) {
    writer.remove(temporary);
  }
  return status;
}

bool replaceFileAtomically(const std::string& path, std::string_view contents) {
  return replaceFile(defaultFileWriter(), path, contents).ok();
}

}  // namespace tessaly::platform
