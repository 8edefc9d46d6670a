// SPDX-License-Identifier: GPL-3.0-or-later
// Reads zip archives held in memory: the central directory (zip64 too) and the entries,
// stored or deflated, with caps that stop zip bombs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessaly {

enum class ZipError { kNone, kNotZip, kTruncated, kEncrypted, kUnsupported, kTooLarge, kCorrupt, kMissing };

struct ZipStatus {
  ZipError code = ZipError::kNone;
  std::string message;  // one line naming the cause and the entry ("entry word/document.xml: CRC mismatch")
  explicit operator bool() const { return code == ZipError::kNone; }
};

// Caps against zip bombs; the defaults suit office documents.
struct ZipLimits {
  std::uint64_t maxEntrySize = 256ull << 20;  // inflated bytes of one entry
  std::uint64_t maxTotalSize = 1ull << 30;    // inflated bytes read through one archive
  std::uint64_t maxRatio = 1000;              // inflated / compressed, checked once an entry passes 1 MiB
  std::size_t maxEntries = 100000;
};

struct ZipEntry {
  std::string name;  // as stored (UTF-8 or CP437 bytes), '/' separators
  std::uint64_t compressedSize = 0, size = 0;
  std::uint16_t method = 0;  // 0 stored, 8 deflate; anything else -> kUnsupported when read
  bool encrypted = false;
  std::uint32_t crc32 = 0;
  std::uint64_t localHeaderOffset = 0;
};

// An archive held in memory (the bytes must outlive it). Reads the central directory
// (zip64 too); entries keep the directory's order. Data before the archive (a
// self-extracting stub) is allowed. Not thread safe.
class ZipArchive {
 public:
  explicit ZipArchive(ZipLimits limits = {});

  // Reads the central directory. kNotZip when the bytes hold no end-of-directory
  // record; kTruncated when the directory lies beyond the end; kTooLarge for more than
  // maxEntries entries; kCorrupt for a damaged directory. After a failure the archive
  // has no entries.
  ZipStatus open(std::string_view archiveBytes);

  const std::vector<ZipEntry>& entries() const { return entries_; }

  // The entry of that exact name (the first one if the directory repeats it); also
  // tolerates a leading "/" or "\\" difference. nullptr when absent.
  const ZipEntry* find(std::string_view name) const;

  // As find, but ASCII letters match in either case (package part names are
  // case-insensitive). An exact match wins.
  const ZipEntry* findIgnoringCase(std::string_view name) const;

  // Inflates one entry into out (replacing its content), checking size, CRC and the
  // limits (also the running total over all reads of this archive). kEncrypted for an
  // encrypted entry, kUnsupported for a method other than stored or deflate, kTooLarge
  // when a cap is passed, kTruncated when the data runs past the archive's end,
  // kCorrupt for bad data, a wrong size or a CRC mismatch. out is empty after a failure.
  ZipStatus read(const ZipEntry& entry, std::string& out);
  ZipStatus read(std::string_view name, std::string& out);  // kMissing when absent

  // Inflated bytes read so far through this archive.
  std::uint64_t totalRead() const { return totalRead_; }

 private:
  ZipStatus parseDirectory(std::uint64_t directoryOffset, std::uint64_t directorySize,
                           std::uint64_t entryCount, std::uint64_t directoryEnd);

  ZipLimits limits_;
  std::string_view bytes_;
  std::int64_t shift_ = 0;  // bytes of data in front of the archive (self-extracting stub)
  std::uint64_t directoryStart_ = 0;
  std::uint64_t totalRead_ = 0;
  std::vector<ZipEntry> entries_;
  // Lookup tables into entries_ (the first entry of a name wins): by the name as stored,
  // without a leading slash, and without one in lower case.
  std::unordered_map<std::string_view, std::size_t> byName_;
  std::unordered_map<std::string_view, std::size_t> byBareName_;
  std::unordered_map<std::string, std::size_t> byFoldedName_;
};

// Text for a ZipError ("not a zip archive", "CRC mismatch", ...).
const char* zipErrorName(ZipError code);

}  // namespace tessaly
