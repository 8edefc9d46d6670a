// SPDX-License-Identifier: GPL-3.0-or-later
// Small containers built in memory for the content identification tests: a zip of
// stored entries and a compound file with a chosen directory. Only the parts a
// directory reader looks at are filled in.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tessaly::testing {

inline void putLe(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void setLe(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

struct ZipEntry {
  std::string name;
  std::string content;
};

// A zip of stored (uncompressed) entries in the given order, with central directory and
// end record; `comment` goes after the end record.
inline std::string storedZip(const std::vector<ZipEntry>& entries, const std::string& comment = "") {
  std::string body;
  std::string directory;
  for (const ZipEntry& entry : entries) {
    const std::size_t offset = body.size();
    putLe(body, 0x04034b50, 4);
    putLe(body, 10, 2);  // version needed
    putLe(body, 0, 2);   // flags
    putLe(body, 0, 2);   // stored
    putLe(body, 0, 4);   // time and date
    putLe(body, 0, 4);   // CRC (not checked by identification)
    putLe(body, entry.content.size(), 4);
    putLe(body, entry.content.size(), 4);
    putLe(body, entry.name.size(), 2);
    putLe(body, 0, 2);
    body += entry.name;
    body += entry.content;

    putLe(directory, 0x02014b50, 4);
    putLe(directory, 20, 2);
    putLe(directory, 10, 2);
    putLe(directory, 0, 2);
    putLe(directory, 0, 2);
    putLe(directory, 0, 4);
    putLe(directory, 0, 4);
    putLe(directory, entry.content.size(), 4);
    putLe(directory, entry.content.size(), 4);
    putLe(directory, entry.name.size(), 2);
    putLe(directory, 0, 2);  // extra
    putLe(directory, 0, 2);  // comment
    putLe(directory, 0, 2);  // disk
    putLe(directory, 0, 2);  // internal attributes
    putLe(directory, 0, 4);  // external attributes
    putLe(directory, offset, 4);
    directory += entry.name;
  }
  std::string zip = body + directory;
  putLe(zip, 0x06054b50, 4);
  putLe(zip, 0, 4);
  putLe(zip, entries.size(), 2);
  putLe(zip, entries.size(), 2);
  putLe(zip, directory.size(), 4);
  putLe(zip, body.size(), 4);
  putLe(zip, comment.size(), 2);
  return zip + comment;
}

constexpr std::uint32_t kCompoundEndOfChain = 0xFFFFFFFE;

// A compound file with 512-byte sectors: sector 0 the FAT, then the directory sectors
// (four entries each, a root entry first, then one stream per name) chained in order.
// nextOfLastDirectorySector lets a test make the chain loop.
inline std::string compoundFile(const std::vector<std::string>& streamNames,
                                std::uint32_t nextOfLastDirectorySector = kCompoundEndOfChain) {
  std::vector<std::string> names = {"Root Entry"};
  names.insert(names.end(), streamNames.begin(), streamNames.end());
  const std::size_t directorySectors = (names.size() + 3) / 4;

  std::string file(512, '\0');
  const std::string signature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  file.replace(0, 8, signature);
  setLe(file, 24, 0x3E, 2);
  setLe(file, 26, 3, 2);
  setLe(file, 28, 0xFFFE, 2);
  setLe(file, 30, 9, 2);
  setLe(file, 32, 6, 2);
  setLe(file, 44, 1, 4);                    // one FAT sector
  setLe(file, 48, 1, 4);                    // the directory starts in sector 1
  setLe(file, 56, 4096, 4);
  setLe(file, 60, kCompoundEndOfChain, 4);  // no mini FAT
  setLe(file, 68, kCompoundEndOfChain, 4);  // no further FAT list
  for (std::size_t slot = 0; slot < 109; ++slot) setLe(file, 76 + slot * 4, 0xFFFFFFFF, 4);
  setLe(file, 76, 0, 4);                    // the FAT is sector 0

  std::string fat(512, '\xFF');
  setLe(fat, 0, 0xFFFFFFFD, 4);
  for (std::size_t i = 0; i < directorySectors; ++i) {
    const std::uint32_t next = i + 1 == directorySectors ? nextOfLastDirectorySector
                                                          : static_cast<std::uint32_t>(i + 2);
    setLe(fat, (i + 1) * 4, next, 4);
  }
  file += fat;

  std::string directory(directorySectors * 512, '\0');
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::size_t at = i * 128;
    for (std::size_t c = 0; c < names[i].size() && c < 31; ++c) {
      setLe(directory, at + c * 2, static_cast<unsigned char>(names[i][c]), 2);
    }
    setLe(directory, at + 64, (names[i].size() + 1) * 2, 2);
    directory[at + 66] = static_cast<char>(i == 0 ? 5 : 2);
  }
  return file + directory;
}

}  // namespace tessaly::testing
