// SPDX-License-Identifier: GPL-3.0-or-later
// One build's own scratch folder in the temp folder: its document list file and its
// converters' output, apart from every other build's, removed when the build ends.
#pragma once

#include <optional>
#include <string>

#include "platform/filewriter.h"

namespace tessaly {

// Owns a build's scratch folder while the build runs. Moves, never copies.
class BuildScratch {
 public:
  // Creates `folder` through `writer`, first removing every file a killed build left in
  // it. REQUIRES: the caller holds the build lock the folder belongs to, so no other
  // build uses it. Returns the failure to create it; `scratch` is then empty.
  static platform::FileStatus create(platform::FileWriter& writer, const std::string& folder,
                                     std::optional<BuildScratch>& scratch);

  BuildScratch(BuildScratch&& other) noexcept;
  BuildScratch& operator=(BuildScratch&& other) noexcept;
  BuildScratch(const BuildScratch&) = delete;
  BuildScratch& operator=(const BuildScratch&) = delete;
  // Removes every file in the folder and the folder itself.
  ~BuildScratch();

  const std::string& folder() const { return folder_; }
  // Where this build writes its document list ("TesAPICmd.xml" in the folder).
  std::string documentListPath() const;

 private:
  explicit BuildScratch(std::string folder) : folder_(std::move(folder)) {}
  std::string folder_;  // empty once moved from
};

}  // namespace tessaly
