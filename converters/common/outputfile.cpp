// SPDX-License-Identifier: GPL-3.0-or-later
// Output file writing with every write, the flush and the close checked, and the move of
// the finished temporary file into place.
#include "converters/common/outputfile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace tessaly {
namespace {

constexpr std::size_t kBufferBytes = 1 << 16;

std::string reasonFor(int errorNumber) {
  return errorNumber != 0 ? std::strerror(errorNumber) : "write failed";
}

}  // namespace

bool OutputFile::open(const std::string& target, std::string& error) {
  discard();
  target_ = target;
  failure_.clear();
  std::error_code code;
  const std::filesystem::file_status status = std::filesystem::status(target, code);
  if (std::filesystem::is_directory(status)) {
    error = "cannot write " + target + ": it is a folder";
    return false;
  }
  // A device or pipe cannot be replaced by a renamed file, and removing it would take it
  // away from everyone else (as root even /dev/full): write into it as it is.
  const bool direct = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
  if (direct) {
    writing_ = target;
  } else {
    std::random_device random;
    for (int attempt = 0; attempt < 20; ++attempt) {
      writing_ = target + "." + std::to_string(random() % 1000000000u) + ".tmp";
      if (!std::filesystem::exists(writing_, code)) break;
    }
  }
  errno = 0;
  file_ = std::fopen(writing_.c_str(), "wb");
  if (file_ == nullptr) {
    error = "cannot write " + target + ": " + reasonFor(errno);
    writing_.clear();
    return false;
  }
  std::setvbuf(file_, nullptr, _IOFBF, kBufferBytes);
  if (direct) writing_.clear();  // nothing of ours to remove on failure
  return true;
}

void OutputFile::fail(int errorNumber) {
  if (failure_.empty()) failure_ = reasonFor(errorNumber);
}

bool OutputFile::write(std::string_view bytes) {
  if (file_ == nullptr || !failure_.empty()) return false;
  errno = 0;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    fail(errno);
    return false;
  }
  return true;
}

bool OutputFile::commit(std::string& error) {
  if (file_ == nullptr) {
    error = "cannot write " + target_ + ": not open";
    return false;
  }
  errno = 0;
  if (std::fflush(file_) != 0) fail(errno);
  errno = 0;
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (closed != 0) fail(errno);
  if (failure_.empty() && !writing_.empty()) {
    std::error_code code;
    std::filesystem::rename(writing_, target_, code);
    if (code) failure_ = code.message();
  }
  if (!failure_.empty()) {
    error = "cannot write " + target_ + ": " + failure_;
    discard();
    return false;
  }
  writing_.clear();
  return true;
}

void OutputFile::discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!writing_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(writing_, ignored);
    writing_.clear();
  }
}

}  // namespace tessaly
