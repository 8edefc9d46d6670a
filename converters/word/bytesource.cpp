// SPDX-License-Identifier: GPL-3.0-or-later
// Range reads from memory and from a file through seeks.
#include "converters/word/bytesource.h"

#include <algorithm>

namespace tessaly {

bool MemorySource::read(std::uint64_t offset, std::span<std::uint8_t> into) const {
  // Written as a subtraction because offset + size could wrap around; the first test keeps the
  // subtraction from going below zero.
  if (offset > data_.size() || into.size() > data_.size() - offset) return false;
  std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
  return true;
}

bool FileSource::open(const std::string& path, std::string& error) {
  file_.open(path, std::ios::binary);
  if (!file_) {
    error = "cannot open the file";
    return false;
  }
  file_.seekg(0, std::ios::end);
  const std::streamoff end = file_.tellg();
  if (end < 0) {
    error = "cannot read the file";
    return false;
  }
  // Later range checks use this length, so it is not measured again if the file grows.
  size_ = static_cast<std::uint64_t>(end);
  return true;
}

bool FileSource::read(std::uint64_t offset, std::span<std::uint8_t> into) const {
  if (offset > size_ || into.size() > size_ - offset) return false;
  if (into.empty()) return true;
  // A short read leaves the end and fail bits set, and seekg would then fail, so one bad read
  // would spoil later ones.
  file_.clear();
  file_.seekg(static_cast<std::streamoff>(offset), std::ios::beg);
  file_.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(into.size()));
  return file_.gcount() == static_cast<std::streamsize>(into.size());
}

}  // namespace tessaly
