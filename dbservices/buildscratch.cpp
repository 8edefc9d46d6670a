// SPDX-License-Identifier: GPL-3.0-or-later
// A build's scratch folder: made empty at the start, removed with its files at the end.
#include "dbservices/buildscratch.h"

#include <utility>

#include "dbservices/folderwalk.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace tessaly {
namespace {

// Scratch files are no data of the user's: they are removed directly, not through the
// writer that guards the index files.
void removeFilesIn(const std::string& folder) {
  for (const std::string& file : listAllFiles(folder)) {
    platform::deleteFile(file);
  }
}

}  // namespace

platform::FileStatus BuildScratch::create(platform::FileWriter& writer, const std::string& folder,
                                          std::optional<BuildScratch>& scratch) {
  scratch.reset();
  // A killed build's converter output or list must not pass for this build's.
  if (platform::isDirectory(folder)) removeFilesIn(folder);
  platform::FileStatus created = writer.createFolder(folder);
  if (created.ok()) scratch.emplace(BuildScratch(folder));
  return created;
}

BuildScratch::BuildScratch(BuildScratch&& other) noexcept
    : folder_(std::exchange(other.folder_, std::string())) {}

BuildScratch& BuildScratch::operator=(BuildScratch&& other) noexcept {
  if (this != &other) {
    BuildScratch gone(std::move(*this));
    folder_ = std::exchange(other.folder_, std::string());
  }
  return *this;
}

BuildScratch::~BuildScratch() {
  if (folder_.empty()) return;
  removeFilesIn(folder_);
  platform::removeEmptyFolder(folder_);
}

std::string BuildScratch::documentListPath() const {
  return platform::joinPath(folder_, "TesAPICmd.xml");
}

}  // namespace tessaly
