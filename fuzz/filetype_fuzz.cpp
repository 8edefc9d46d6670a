// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: content identification over any bytes, in memory. Aborts when the
// identification reads out of range, reads more than its caps allow, or is not stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "textextract/filetype.h"

namespace {

// Head, PDF trailer, zip end record with comment, Zip64 records, a 4 MiB directory,
// the mimetype entry, and 64 directory sectors of 4 KiB with their FAT entries.
constexpr std::uint64_t kMaxBytesRead = 4096 + 1024 + 65557 + 76 + 4 * 1024 * 1024 + 512 +
                                        512 + 64 * (4096 + 4);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::uint64_t bytesRead = 0;
  tessaly::ContentSource source;
  source.size = size;
  source.read = [&](std::uint64_t offset, std::size_t length, std::string& out) {
    if (offset > bytes.size() || length > bytes.size() - offset) std::abort();
    bytesRead += length;
    out.assign(bytes.substr(static_cast<std::size_t>(offset), length));
    return true;
  };
  const tessaly::FileType type = tessaly::identifyContent(source);
  if (bytesRead > kMaxBytesRead) std::abort();
  if (tessaly::identifyBytes(bytes) != type) std::abort();
  if (tessaly::describeFileType(type)[0] != 'a') std::abort();
  return 0;
}
