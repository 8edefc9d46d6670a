// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a document file into memory whole.
#include "converters/common/wholefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tessaly {

ConversionOutcome readWholeFile(const std::string& path, std::uint64_t maxBytes, std::string& out) {
  out.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return ConversionOutcome::failed(ConversionStatus::Unreadable, std::string("cannot open: ") + std::strerror(errno));
  }
  // Read in chunks rather than by the size a seek reports: a pipe or a file that grows
  // while it is read still ends at the cap.
  char chunk[1 << 16];
  bool tooLarge = false;
  while (true) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    if (got == 0) break;
    if (out.size() + got > maxBytes) {
      tooLarge = true;
      break;
    }
    out.append(chunk, got);
  }
  const bool readFailed = std::ferror(file) != 0;
  std::fclose(file);
  if (tooLarge || readFailed) {
    out.clear();
    out.shrink_to_fit();
    return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                     tooLarge ? "larger than " + std::to_string(maxBytes >> 20) + " MiB"
                                              : std::string("read error"));
  }
  return {};
}

}  // namespace tessaly
