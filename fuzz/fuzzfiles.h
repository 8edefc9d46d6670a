// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets that read files share: putting the fuzzer's bytes into a file,
// and into the three index files a search reads.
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

// Splits the input into the index files at `base`: two little-endian uint16 lengths,
// then that many bytes of ".idx", that many of ".vec" (each cut to what is there), and
// the rest as the record file. False (nothing written) for an input under 4 bytes.
inline bool writeIndexFiles(const std::string& base, const uint8_t* data, size_t size) {
  if (size < 4) return false;
  size_t idxSize = data[0] | (data[1] << 8);
  size_t vecSize = data[2] | (data[3] << 8);
  data += 4;
  size -= 4;
  if (idxSize > size) idxSize = size;
  if (vecSize > size - idxSize) vecSize = size - idxSize;
  writeFile(base + ".idx", data, idxSize);
  writeFile(base + ".vec", data + idxSize, vecSize);
  writeFile(base, data + idxSize + vecSize, size - idxSize - vecSize);
  return true;
}

}  // namespace tessaly::fuzzing
