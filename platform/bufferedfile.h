// SPDX-License-Identifier: GPL-3.0-or-later
// The buffering shared by the POSIX and Windows writable files: bytes collect in a
// 32 KiB buffer and go to the OS in large writes. Internal to platform/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/filewriter.h"

namespace tessaly::platform {

// A WritableFile over three OS calls that the platform supplies. The first failure is
// kept: every later call reports it again, so a caller that checks only the final
// close still learns of an early failure.
class BufferedFile : public WritableFile {
 public:
  BufferedFile(std::string path, std::uint64_t initialSize);
  ~BufferedFile() override = default;

  FileStatus append(std::string_view bytes) override;
  FileStatus sync() override;
  FileStatus close() override;
  std::uint64_t size() const override { return size_; }

 protected:
  // Writes all of `size` bytes, or reports why not.
  virtual FileStatus writeOut(const char* data, std::size_t size) = 0;
  // Puts the written bytes on the disk.
  virtual FileStatus syncOut() = 0;
  // Releases the OS handle; called once.
  virtual FileStatus closeOut() = 0;
  // For the subclass destructor: closes when still open, ignoring the result.
  void closeQuietly();
  const std::string& path() const { return path_; }

 private:
  FileStatus flushBuffer();
  FileStatus remember(FileStatus status);

  static constexpr std::size_t kBufferSize = 32768;
  std::string path_;
  std::vector<char> buffer_;
  std::uint64_t size_ = 0;
  bool closed_ = false;
  FileStatus firstFailure_;
};

}  // namespace tessaly::platform
