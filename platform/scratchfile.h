// SPDX-License-Identifier: GPL-3.0-or-later
// Scratch files of their own: a converter's output file that no other conversion, in
// this process or another, can share, removed when its owner goes.
#pragma once

#include <optional>
#include <string>

namespace tessaly::platform {

// Owns one newly created scratch file and deletes it when destroyed, whatever it holds
// by then (also when the caller leaves through an error path). Moves, never copies.
// Safe for concurrent use: every create() call gets a different file.
class ScratchFile {
 public:
  // Creates a new, empty file in the folder of `pattern`, named like the pattern's file
  // name with a part unique to this process and call before its extension:
  // "/r/tmp/tescv.html" gives e.g. "/r/tmp/tescv-4711-3-9f2c01aa.html". The file is
  // created exclusively (an existing file is never taken over). None, with `reason`
  // set to a one-line cause (the folder missing, no permission, ...), when no file
  // could be created; an empty pattern gives none as well.
  static std::optional<ScratchFile> create(const std::string& pattern, std::string& reason);

  ScratchFile(ScratchFile&& other) noexcept;
  ScratchFile& operator=(ScratchFile&& other) noexcept;
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile();

  // The file's full path; empty for a moved-from object.
  const std::string& path() const { return path_; }

 private:
  explicit ScratchFile(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

// The outcome of creating one file exclusively (platform part of ScratchFile).
enum class NewFileResult { Created, Exists, Failed };

// Creates the file at path only if nothing of that name exists, and closes it again.
// On Failed, `reason` holds the system's message.
NewFileResult createNewFile(const std::string& path, std::string& reason);

// This process's id, which makes a scratch name unique among running processes.
unsigned long currentProcessId();

}  // namespace tessaly::platform
