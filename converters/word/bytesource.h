// SPDX-License-Identifier: GPL-3.0-or-later
// Random access to the bytes of a document, so that a reader can check a file's header
// and directory before it reads what they point to: a file read through seeks, or a
// buffer in memory.
#pragma once

#include <cstdint>
#include <fstream>
#include <span>
#include <string>

namespace tessaly {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Length of the document in bytes.
  virtual std::uint64_t size() const = 0;

  // Fills into with the bytes from offset on. Returns false, with into undefined, when
  // the range passes the end or the read fails.
  virtual bool read(std::uint64_t offset, std::span<std::uint8_t> into) const = 0;
};

// Bytes held by the caller; data must outlive the source.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> data) : data_(data) {}
  std::uint64_t size() const override { return data_.size(); }
  bool read(std::uint64_t offset, std::span<std::uint8_t> into) const override;

 private:
  std::span<const std::uint8_t> data_;
};

// A file read piece by piece; only what is asked for is read. Not safe for concurrent use.
class FileSource : public ByteSource {
 public:
  // Opens the file; returns false with a reason in error when it cannot be read.
  bool open(const std::string& path, std::string& error);
  std::uint64_t size() const override { return size_; }
  bool read(std::uint64_t offset, std::span<std::uint8_t> into) const override;

 private:
  mutable std::ifstream file_;
  std::uint64_t size_ = 0;
};

}  // namespace tessaly
