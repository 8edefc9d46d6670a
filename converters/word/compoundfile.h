// Reads streams out of an OLE2 compound file (the container of Word 97-2003 documents)
// held in memory. Every sector number, chain and length is checked against the file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

class CompoundFile {
 public:
  // Parses the header, the FAT (with its DIFAT), the mini FAT, the directory and the
  // mini stream of data. data is not copied and must outlive the object.
  // Returns nothing and sets error when the file is not a compound file or is damaged:
  // sectors out of range, chains that loop or end early, sizes past the end.
  static std::optional<CompoundFile> open(std::span<const std::uint8_t> data,
                                          std::string& error);

  // True when data begins with the compound file signature.
  static bool hasSignature(std::span<const std::uint8_t> data);

  // True when the root storage holds an entry (stream or storage) named name, compared
  // case-insensitively for ASCII letters.
  bool hasRootEntry(std::string_view name) const;

  // The content of the stream named name directly below the root storage. Returns false
  // with a reason in error when it is missing or damaged.
  bool readRootStream(std::string_view name, std::vector<std::uint8_t>& content,
                      std::string& error) const;

 private:
  struct Entry {
    std::u16string name;
    std::uint8_t type = 0;  // 1 storage, 2 stream, 5 root
    std::uint32_t left = 0, right = 0, child = 0;
    std::uint32_t startSector = 0;
    std::uint64_t size = 0;
  };

  CompoundFile() = default;
  std::span<const std::uint8_t> sector(std::uint32_t number) const;
  bool readChain(std::uint32_t start, std::uint64_t size, std::vector<std::uint8_t>& out,
                 std::string& error) const;
  bool readMiniChain(std::uint32_t start, std::uint64_t size, std::vector<std::uint8_t>& out,
                     std::string& error) const;
  bool loadFat(std::string& error);
  bool loadDirectory(std::uint32_t firstSector, std::string& error);
  const Entry* findRootEntry(std::string_view name) const;

  std::span<const std::uint8_t> data_;
  std::uint32_t sectorSize_ = 512;
  std::uint32_t sectorCount_ = 0;
  std::uint32_t miniCutoff_ = 4096;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> miniFat_;
  std::vector<Entry> entries_;
  std::vector<std::uint8_t> miniStream_;
};

}  // namespace tessaly
