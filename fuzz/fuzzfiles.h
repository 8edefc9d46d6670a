// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets that read files share: putting the fuzzer's bytes into a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tessaly::fuzzing {

// Replaces the file at `path` with `size` bytes of `data`; a file that cannot be made
// is left out, and the target reads whatever is there (or nothing).
inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

}  // namespace tessaly::fuzzing
