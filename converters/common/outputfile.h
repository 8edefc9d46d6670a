// SPDX-License-Identifier: GPL-3.0-or-later
// The converters' output file: written under a temporary name beside the target and moved
// into place only when complete, so that a failed or killed conversion never leaves a
// partial file where the caller looks for the result.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tessaly {

// One output file, written once. Not safe for concurrent use.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { discard(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Starts writing for target. A regular file or a missing one is written as
  // "<target>.<random>.tmp" and replaces target on commit; an existing target that is no
  // regular file (a device such as /dev/full, a pipe) is written directly and never
  // removed or replaced. A folder is refused. Returns false with a reason in error.
  bool open(const std::string& target, std::string& error);

  // Appends bytes. Returns false once any write has failed; the reason is kept for commit.
  bool write(std::string_view bytes);

  // Flushes and closes the file and moves it to the target. Returns false with a reason
  // naming the target and the system's cause ("No space left on device") in error when
  // any write, the flush, the close or the move failed; the temporary file is removed
  // then and an existing target is left as it was.
  bool commit(std::string& error);

  // Drops what was written: closes the file and removes the temporary file. The target
  // is not touched. Does nothing when nothing is open.
  void discard();

 private:
  void fail(int errorNumber);

  std::FILE* file_ = nullptr;
  std::string target_;
  std::string writing_;   // the file actually written: temporary name or target
  std::string failure_;   // the first write's failure, empty while all is well
};

}  // namespace tessaly
