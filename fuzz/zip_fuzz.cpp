// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the zip reader: any bytes open and read without crash, within the caps,
// and whatever a read returns as success has the size and CRC the directory names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <zlib.h>

#include "converters/zip/ziparchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Small caps, so that a bomb shows as a refusal rather than as a slow run.
  tessaly::ZipArchive archive({.maxEntrySize = 4u << 20, .maxTotalSize = 8u << 20, .maxRatio = 1000, .maxEntries = 1000});
  if (!archive.open(bytes)) {
    if (!archive.entries().empty()) std::abort();
    return 0;
  }
  std::string out;
  for (const tessaly::ZipEntry& entry : archive.entries()) {
    const tessaly::ZipStatus status = archive.read(entry, out);
    if (status) {
      if (out.size() != entry.size) std::abort();
      const uLong crc = crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(out.data()), out.size());
      if (static_cast<std::uint32_t>(crc) != entry.crc32) std::abort();
    } else if (!out.empty() || status.message.empty()) {
      std::abort();
    }
    if (archive.find(entry.name) == nullptr) std::abort();
  }
  if (archive.totalRead() > (8u << 20)) std::abort();
  return 0;
}
