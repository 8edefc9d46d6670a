// SPDX-License-Identifier: GPL-3.0-or-later
// Reads just enough of a zip's central directory or a compound file's directory to
// name the format inside. Every offset and count comes from the file, so each is
// checked against the file's size and a cap before it is used.
#include "textextract/containertype.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessaly {
namespace {

std::uint32_t le16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8;
}

std::uint32_t le32(std::string_view bytes, std::size_t at) {
  return le16(bytes, at) | le16(bytes, at + 2) << 16;
}

std::uint64_t le64(std::string_view bytes, std::size_t at) {
  return le32(bytes, at) | static_cast<std::uint64_t>(le32(bytes, at + 4)) << 32;
}

bool readAt(const ContentSource& source, std::uint64_t offset, std::size_t length,
            std::string& out) {
  if (offset > source.size || length > source.size - offset) {
    return false;
  }
  return source.read(offset, length, out) && out.size() == length;
}

// ---- zip ----

constexpr std::uint32_t kEndRecord = 0x06054b50;
constexpr std::uint32_t kZip64EndRecord = 0x06064b50;
constexpr std::uint32_t kZip64Locator = 0x07064b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kMaxCommentSize = 0xFFFF;
// Names are all that is wanted; a directory larger than this (tens of thousands of
// entries) is read only in part.
constexpr std::size_t kMaxDirectoryBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxMimetypeSize = 256;

struct ZipNames {
  bool contentTypes = false;  // [Content_Types].xml: an Office Open XML package
  bool word = false;
  bool excel = false;
  bool powerPoint = false;
  bool mimetypeFound = false;
  std::uint64_t mimetypeHeader = 0;  // the mimetype entry's local header offset
};

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

void noteName(std::string_view name, ZipNames& names) {
  if (name == "[Content_Types].xml") names.contentTypes = true;
  if (startsWith(name, "word/")) names.word = true;
  if (startsWith(name, "xl/")) names.excel = true;
  if (startsWith(name, "ppt/")) names.powerPoint = true;
}

// Where the central directory starts and how long it is, from the end record at
// endAt (and the Zip64 records it points to when its fields are saturated).
bool locateDirectory(const ContentSource& source, std::uint64_t endAt, std::string_view end,
                     std::uint64_t& start, std::uint64_t& size) {
  start = le32(end, 16);
  size = le32(end, 12);
  if (start == 0xFFFFFFFF || size == 0xFFFFFFFF) {
    std::string locator;
    if (endAt < 20 || !readAt(source, endAt - 20, 20, locator) ||
        le32(locator, 0) != kZip64Locator) {
      return false;
    }
    std::string record;
    if (!readAt(source, le64(locator, 8), 56, record) || le32(record, 0) != kZip64EndRecord) {
      return false;
    }
    size = le64(record, 40);
    start = le64(record, 48);
  }
  if (size > endAt) {
    return false;
  }
  // A self-extracting archive has a program in front of the zip: its offsets are
  // relative to the zip, which ends where the directory ends.
  std::string signature;
  if (!readAt(source, start, 4, signature) || le32(signature, 0) != kDirectoryEntry) {
    start = endAt - size;
  }
  return true;
}

bool readDirectoryNames(const ContentSource& source, ZipNames& names) {
  const std::size_t tailSize =
      static_cast<std::size_t>(std::min<std::uint64_t>(source.size, kEndRecordSize + kMaxCommentSize));
  std::string tail;
  if (tailSize < kEndRecordSize || !readAt(source, source.size - tailSize, tailSize, tail)) {
    return false;
  }
  // The end record is the last one whose comment length reaches the file's end.
  std::size_t at = tailSize - kEndRecordSize + 1;
  while (at-- > 0) {
    if (le32(tail, at) == kEndRecord && at + kEndRecordSize + le16(tail, at + 20) == tailSize) {
      break;
    }
  }
  if (at == static_cast<std::size_t>(-1)) {
    return false;
  }
  const std::uint64_t endAt = source.size - tailSize + at;
  std::uint64_t start = 0;
  std::uint64_t size = 0;
  if (!locateDirectory(source, endAt, std::string_view(tail).substr(at, kEndRecordSize), start,
                       size)) {
    return false;
  }
  std::string directory;
  const std::size_t readSize = static_cast<std::size_t>(std::min<std::uint64_t>(size, kMaxDirectoryBytes));
  if (!readAt(source, start, readSize, directory)) {
    return false;
  }
  std::size_t cursor = 0;
  while (cursor + 46 <= directory.size() && le32(directory, cursor) == kDirectoryEntry) {
    const std::size_t nameLength = le16(directory, cursor + 28);
    const std::size_t entryLength =
        46 + nameLength + le16(directory, cursor + 30) + le16(directory, cursor + 32);
    if (cursor + 46 + nameLength > directory.size()) {
      break;
    }
    const std::string_view name = std::string_view(directory).substr(cursor + 46, nameLength);
    noteName(name, names);
    if (name == "mimetype" && le16(directory, cursor + 10) == 0) {
      names.mimetypeFound = true;
      names.mimetypeHeader = le32(directory, cursor + 42);
    }
    cursor += entryLength;
  }
  return true;
}

// The stored content of the entry whose local header is at offset, when it is named
// "mimetype", stored, and short; empty otherwise.
std::string storedMimetype(const ContentSource& source, std::uint64_t offset) {
  std::string header;
  if (!readAt(source, offset, 30 + 8, header) || le32(header, 0) != kLocalHeader ||
      le16(header, 8) != 0 || le16(header, 26) != 8 || header.substr(30, 8) != "mimetype") {
    return std::string();
  }
  const std::uint32_t size = le32(header, 18);
  std::string mimetype;
  if (size == 0 || size > kMaxMimetypeSize ||
      !readAt(source, offset + 30 + 8 + le16(header, 28), size, mimetype)) {
    return std::string();
  }
  // Some writers end it with a line feed.
  while (!mimetype.empty() && (mimetype.back() == '\n' || mimetype.back() == '\r')) {
    mimetype.pop_back();
  }
  return mimetype;
}

FileType typeOfMimetype(std::string_view mimetype) {
  struct Row {
    std::string_view mimetype;
    FileType type;
  };
  static constexpr Row kRows[] = {
      {"application/vnd.oasis.opendocument.text", FileType::OdfText},
      {"application/vnd.oasis.opendocument.text-template", FileType::OdfText},
      {"application/vnd.oasis.opendocument.spreadsheet", FileType::OdfSpreadsheet},
      {"application/vnd.oasis.opendocument.spreadsheet-template", FileType::OdfSpreadsheet},
      {"application/vnd.oasis.opendocument.presentation", FileType::OdfPresentation},
      {"application/vnd.oasis.opendocument.presentation-template", FileType::OdfPresentation},
      {"application/epub+zip", FileType::Epub},
  };
  for (const Row& row : kRows) {
    if (mimetype == row.mimetype) return row.type;
  }
  if (startsWith(mimetype, "application/vnd.oasis.opendocument.")) {
    return FileType::OdfOther;
  }
  return FileType::ZipArchive;
}

// ---- compound file ----

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kDirectoryEntrySize = 128;
constexpr std::size_t kHeaderFatSlots = 109;
constexpr int kMaxDirectorySectors = 64;

struct CompoundHeader {
  std::uint32_t sectorSize = 0;
  std::string_view fatSectors;  // the header's 109 FAT sector numbers, 4 bytes each
};

std::uint64_t sectorOffset(const CompoundHeader& header, std::uint32_t sector) {
  return (static_cast<std::uint64_t>(sector) + 1) * header.sectorSize;
}

// The FAT entry of sector: the next sector of its chain. Only the FAT sectors the
// header lists are used (files up to about 7 MiB with 512-byte sectors, 436 MiB with
// 4096-byte ones); a directory beyond them gives kMaxRegularSector, so the caller stops.
std::uint32_t nextSector(const ContentSource& source, const CompoundHeader& header,
                         std::uint32_t sector) {
  const std::uint32_t perFatSector = header.sectorSize / 4;
  const std::uint32_t slot = sector / perFatSector;
  if (slot >= kHeaderFatSlots) {
    return kMaxRegularSector;
  }
  const std::uint32_t fatSector = le32(header.fatSectors, slot * 4);
  std::string entry;
  if (fatSector >= kMaxRegularSector ||
      !readAt(source, sectorOffset(header, fatSector) + (sector % perFatSector) * 4, 4, entry)) {
    return kMaxRegularSector;
  }
  return le32(entry, 0);
}

// The entry's name when it is plain ASCII (all the names looked for are), else empty.
std::string asciiName(std::string_view entry) {
  const std::size_t byteLength = std::min<std::size_t>(le16(entry, 64), 64);
  std::string name;
  for (std::size_t i = 0; i + 1 < byteLength; i += 2) {
    const std::uint32_t unit = le16(entry, i);
    if (unit == 0) break;
    if (unit >= 0x80) return std::string();
    char c = static_cast<char>(unit);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');  // names ignore case
    name += c;
  }
  return name;
}

}  // namespace

FileType identifyZip(const ContentSource& source) {
  ZipNames names;
  const bool directoryRead = readDirectoryNames(source, names);
  // ODF and EPUB put their mimetype first, stored, so that it can be read from the
  // front even when the directory at the end is lost.
  std::string mimetype = storedMimetype(source, 0);
  if (mimetype.empty() && names.mimetypeFound) {
    mimetype = storedMimetype(source, names.mimetypeHeader);
  }
  if (!mimetype.empty()) {
    return typeOfMimetype(mimetype);
  }
  if (!directoryRead) {
    return FileType::Unknown;
  }
  if (names.contentTypes) {
    if (names.word) return FileType::WordDocx;
    if (names.excel) return FileType::ExcelXlsx;
    if (names.powerPoint) return FileType::PowerPointPptx;
  }
  return FileType::ZipArchive;
}

FileType identifyCompoundFile(const ContentSource& source) {
  std::string headerBytes;
  if (!readAt(source, 0, kHeaderSize, headerBytes)) {
    return FileType::Unknown;
  }
  const std::uint32_t shift = le16(headerBytes, 30);
  if (shift != 9 && shift != 12) {
    return FileType::Unknown;
  }
  CompoundHeader header;
  header.sectorSize = 1u << shift;
  header.fatSectors = std::string_view(headerBytes).substr(76, kHeaderFatSlots * 4);

  bool word = false, excel = false, powerPoint = false, encrypted = false;
  std::uint32_t sector = le32(headerBytes, 48);
  int sectorsRead = 0;
  while (sector != kEndOfChain) {
    std::string entries;
    if (sector >= kMaxRegularSector || sectorsRead == kMaxDirectorySectors ||
        !readAt(source, sectorOffset(header, sector), header.sectorSize, entries)) {
      // A damaged or very long directory: the extension's converter decides and, if it
      // cannot read the file either, says why.
      return FileType::Unknown;
    }
    ++sectorsRead;
    for (std::size_t at = 0; at + kDirectoryEntrySize <= entries.size(); at += kDirectoryEntrySize) {
      const std::string_view entry = std::string_view(entries).substr(at, kDirectoryEntrySize);
      if (static_cast<std::uint8_t>(entry[66]) != 2) continue;  // streams only
      const std::string name = asciiName(entry);
      if (name == "WORDDOCUMENT") word = true;
      if (name == "WORKBOOK" || name == "BOOK") excel = true;
      if (name == "POWERPOINT DOCUMENT") powerPoint = true;
      if (name == "ENCRYPTEDPACKAGE") encrypted = true;
    }
    sector = nextSector(source, header, sector);
  }
  if (encrypted) return FileType::EncryptedOffice;
  if (word) return FileType::Word97;
  if (excel) return FileType::Excel97;
  if (powerPoint) return FileType::PowerPoint97;
  return FileType::CompoundFile;
}

}  // namespace tessaly
