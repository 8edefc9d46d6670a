// SPDX-License-Identifier: GPL-3.0-or-later
// A file writer for tests that fails on purpose: at a chosen byte, sync, rename, open
// or folder creation, with a chosen reason. Linked into tests and benchmarks only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/filewriter.h"

namespace tessaly::platform {

// Passes every call on to the default writer until a planned failure is due, then
// fails that call with `error` (and the matching OS code). Counting is over all files
// this writer opened; only paths containing `pathFilter` (when set) count and fail.
// Not safe for concurrent use.
class FaultyFileWriter final : public FileWriter {
 public:
  struct Plan {
    FileError error = FileError::kNoSpace;
    // The append that would carry the total written bytes past this number writes up
    // to it and fails, as a disk that fills up does; later appends fail too.
    std::optional<std::uint64_t> failAtByte;
    std::optional<int> failAtSync;          // 0: the first sync fails
    std::optional<int> failAtClose;         // 0: the first close fails
    std::optional<int> failAtRename;        // 0: the first rename fails
    std::optional<int> failAtOpen;          // 0: the first open fails
    std::optional<int> failAtCreateFolder;  // 0: the first folder creation fails
    std::string pathFilter;                 // empty: every path
  };

  explicit FaultyFileWriter(Plan plan) : plan_(std::move(plan)) {}

  FileStatus open(const std::string& path, OpenMode mode,
                  std::unique_ptr<WritableFile>& file) override;
  FileStatus rename(const std::string& from, const std::string& to) override;
  FileStatus remove(const std::string& path) override;
  FileStatus createFolder(const std::string& path) override;
  bool isAlreadyExists(const FileStatus& status) const override;

  // What was done, for the checks of a test.
  std::uint64_t bytesWritten() const { return bytes_; }
  int syncs() const { return syncs_; }
  int renames() const { return renames_; }
  bool failed() const { return failures_ > 0; }
  const std::vector<std::string>& renamedTo() const { return renamedTo_; }

  // The planned failure for `path`.
  FileStatus failure(const std::string& path) const;

 private:
  friend class FaultyFile;
  bool counts(const std::string& path) const;
  bool due(const std::optional<int>& planned, int& counter, const std::string& path);

  Plan plan_;
  std::uint64_t bytes_ = 0;
  int syncs_ = 0;
  int closes_ = 0;
  int renames_ = 0;
  int opens_ = 0;
  int folders_ = 0;
  int failures_ = 0;
  std::vector<std::string> renamedTo_;
};

}  // namespace tessaly::platform
