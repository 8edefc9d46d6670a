// SPDX-License-Identifier: GPL-3.0-or-later
// Reads streams out of an OLE2 compound file (the container of Word 97-2003 documents)
// through range reads. The header, FAT and directory are checked against the file's size
// before any stream is read, and every sector number, chain and length against the file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "converters/word/bytesource.h"

namespace tessaly {

class CompoundFile {
 public:
  // Reads and checks the header (sector sizes, FAT, DIFAT, mini FAT and directory
  // positions against the file's size), then the FAT and the directory; nothing else is
  // read yet. source is not copied and must outlive the object.
  // Returns nothing and sets error when the file is not a compound file or is damaged:
  // sectors out of range, chains that loop or end early, sizes past the end.
  static std::optional<CompoundFile> open(const ByteSource& source, std::string& error);

  // True when data begins with the compound file signature.
  static bool hasSignature(std::span<const std::uint8_t> data);

  // True when the root storage holds an entry (stream or storage) named name, compared
  // case-insensitively for ASCII letters.
  bool hasRootEntry(std::string_view name) const;

  // The content of the stream named name directly below the root storage. Returns false
  // with a reason in error when it is missing or damaged, or larger than kMaxStreamBytes.
  bool readRootStream(std::string_view name, std::vector<std::uint8_t>& content,
                      std::string& error) const;

  static constexpr std::size_t kHeaderSize = 512;
  // Streams are read whole; no Word 97-2003 document holds one past 2 GiB.
  static constexpr std::uint64_t kMaxStreamBytes = std::uint64_t{1} << 31;

 private:
  struct Entry {
    std::u16string name;
    std::uint8_t type = 0;  // 1 storage, 2 stream, 5 root
    std::uint32_t left = 0, right = 0, child = 0;
    std::uint32_t startSector = 0;
    std::uint64_t size = 0;
  };

  CompoundFile() = default;
  bool checkHeader(std::string& error);
  bool readSector(std::uint32_t number, std::vector<std::uint8_t>& bytes) const;
  bool readChain(std::uint32_t start, std::uint64_t size, std::vector<std::uint8_t>& out,
                 std::string& error) const;
  bool readMiniChain(std::uint32_t start, std::uint64_t size, std::vector<std::uint8_t>& out,
                     std::string& error) const;
  bool loadFat(std::string& error);
  bool loadMiniFat(std::string& error);
  bool loadDirectory(std::uint32_t firstSector, std::string& error);
  const Entry* findRootEntry(std::string_view name) const;

  const ByteSource* source_ = nullptr;
  std::array<std::uint8_t, kHeaderSize> header_{};
  std::uint32_t sectorSize_ = 512;
  std::uint32_t sectorCount_ = 0;
  std::uint32_t miniCutoff_ = 4096;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> miniFat_;
  std::vector<Entry> entries_;
  // The mini stream is read when the first small stream is asked for.
  mutable std::vector<std::uint8_t> miniStream_;
  mutable bool miniStreamLoaded_ = false;
};

}  // namespace tessaly
