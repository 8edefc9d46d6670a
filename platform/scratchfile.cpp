// SPDX-License-Identifier: GPL-3.0-or-later
// Naming and ownership of scratch files; the exclusive creation is the platform's.
#include "platform/scratchfile.h"

#include <atomic>
#include <cstdio>
#include <random>
#include <utility>

#include "platform/files.h"

namespace tessaly::platform {
namespace {

// The process id separates running processes and the counter the calls of one process,
// so two live conversions never even try the same name; the random part keeps a name
// left behind by a killed process of the same id from being chosen again and again.
std::string candidateName(const std::string& pattern, unsigned sequence, unsigned random) {
  std::string::size_type nameStart = 0;
  for (std::string::size_type i = pattern.size(); i > 0; --i) {
    if (isPathSeparator(pattern[i - 1])) {
      nameStart = i;
      break;
    }
  }
  std::string::size_type dot = pattern.rfind('.');
  if (dot == std::string::npos || dot < nameStart) dot = pattern.size();
  char unique[64];
  std::snprintf(unique, sizeof unique, "-%lu-%u-%08x", currentProcessId(), sequence, random);
  return pattern.substr(0, dot) + unique + pattern.substr(dot);
}

}  // namespace

std::optional<ScratchFile> ScratchFile::create(const std::string& pattern, std::string& reason) {
  if (pattern.empty()) {
    reason = "no folder for scratch files";
    return std::nullopt;
  }
  static std::atomic<unsigned> sequence{0};
  std::random_device randomSource;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = candidateName(pattern, sequence.fetch_add(1), randomSource());
    switch (createNewFile(path, reason)) {
      case NewFileResult::Created:
        return ScratchFile(std::move(path));
      case NewFileResult::Exists:
        continue;
      case NewFileResult::Failed:
        return std::nullopt;
    }
  }
  reason = "every scratch file name tried exists already";
  return std::nullopt;
}

ScratchFile::ScratchFile(ScratchFile&& other) noexcept : path_(std::move(other.path_)) {
  other.path_.clear();
}

ScratchFile& ScratchFile::operator=(ScratchFile&& other) noexcept {
  if (this != &other) {
    if (!path_.empty()) deleteFile(path_);
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

ScratchFile::~ScratchFile() {
  if (!path_.empty()) deleteFile(path_);
}

}  // namespace tessaly::platform
