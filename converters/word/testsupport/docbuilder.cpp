// SPDX-License-Identifier: GPL-3.0-or-later
// Word 97-2003 test document builder: FIB, piece table, compound file container.
#include "converters/word/testsupport/docbuilder.h"

#include <algorithm>
#include <stdexcept>

namespace tessaly::testing {
namespace {

// Lays out a complete document file in memory from a plan of text pieces. The text is appended
// behind a blank FIB first, because the piece table needs the resulting offsets and the FIB needs
// the table's length. Both streams are then padded to whole sectors, and their sector counts fix
// the size of the FAT and the place of everything else. The header, FAT, directory and streams are
// written last into one zeroed buffer, whose sector numbers are returned with the bytes.
constexpr std::uint32_t kSectorSize = 512;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kFatSectorMark = 0xFFFFFFFD;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::size_t kMinStreamSize = 4096;
constexpr std::size_t kFibSize = 1024;  // text starts after the FIB
constexpr std::size_t kFcLcbPairs = 93;  // Word 97 FibRgFcLcb97

// Stores little-endian whatever the host's byte order. The two bytes must already exist, as
// nothing here grows the vector.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void append32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.resize(b.size() + 4);
  put32(b, b.size() - 4, v);
}

// Fills one 128-byte directory entry in place. The stored name length is in bytes and counts the
// terminating zero, so "WordDocument" gives (12 + 1) * 2 = 26. The terminator itself comes from
// the zeroed buffer, and a name may have at most 31 characters or it would run into the length
// field at 0x40.
void writeEntry(std::vector<std::uint8_t>& dir, std::size_t index, const std::string& name, std::uint8_t type,
                std::uint32_t left, std::uint32_t right, std::uint32_t child, std::uint32_t start, std::uint32_t size) {
  std::size_t at = index * 128;
  for (std::size_t i = 0; i < name.size(); ++i) put16(dir, at + i * 2, static_cast<std::uint8_t>(name[i]));
  put16(dir, at + 0x40, static_cast<std::uint16_t>((name.size() + 1) * 2));
  dir[at + 0x42] = type;
  dir[at + 0x43] = 1;  // black
  put32(dir, at + 0x44, left);
  put32(dir, at + 0x48, right);
  put32(dir, at + 0x4C, child);
  put32(dir, at + 0x74, start);
  put32(dir, at + 0x78, size);
}

}  // namespace

// The cast through unsigned char keeps bytes from 0x80 up in the range 0x80 to 0xFF; where char is
// signed, 0xE9 would otherwise widen to 0xFFE9.
std::u16string widen(const std::string& latin1) {
  std::u16string out;
  for (char c : latin1) out.push_back(static_cast<unsigned char>(c));
  return out;
}

BuiltDoc buildWordDocument(const DocPlan& plan) {
  // WordDocument stream: FIB, then the text of every piece.
  std::vector<std::uint8_t> word(kFibSize, 0);
  std::vector<std::uint32_t> fc(plan.pieces.size());
  std::vector<std::size_t> order(plan.pieces.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (plan.storeReversed) std::reverse(order.begin(), order.end());
  // Only the storage order changes: fc is indexed by piece, so the piece table stays in character
  // order. With the compressed pieces "ab" and "cd" reversed, "cd" lands at byte 1024 and "ab" at
  // 1026, giving fc[1] = 0x40000800 and fc[0] = 0x40000804.
  for (std::size_t i : order) {
    const DocPiece& piece = plan.pieces[i];
    if (piece.compressed) {
      fc[i] = static_cast<std::uint32_t>(word.size() * 2) | 0x40000000u;
      for (char16_t c : piece.text) word.push_back(static_cast<std::uint8_t>(c));
    } else {
      fc[i] = static_cast<std::uint32_t>(word.size());
      for (char16_t c : piece.text) {
        word.push_back(static_cast<std::uint8_t>(c));
        word.push_back(static_cast<std::uint8_t>(c >> 8));
      }
    }
  }
  std::uint32_t total = 0;
  for (const DocPiece& piece : plan.pieces) total += static_cast<std::uint32_t>(piece.text.size());

  // Table stream: one formatting run (Prc), then the piece descriptor table.
  std::vector<std::uint8_t> table = {0x01, 0x02, 0x00, 0xAB, 0xCD};
  std::size_t clxOffset = 0;
  table.push_back(0x02);
  append32(table, static_cast<std::uint32_t>(4 + plan.pieces.size() * 12));
  std::uint32_t cp = 0;
  // Each piece ends where the next begins, so one closing position is enough: texts of 2 and 3
  // characters give 0, 2, 5.
  for (const DocPiece& piece : plan.pieces) {
    append32(table, cp);
    cp += static_cast<std::uint32_t>(piece.text.size());
  }
  append32(table, cp);
  // Each descriptor is 8 bytes, with the offset after the first two.
  for (std::size_t i = 0; i < plan.pieces.size(); ++i) {
    table.push_back(0);
    table.push_back(0);
    append32(table, fc[i]);
    table.push_back(0);
    table.push_back(0);
  }
  // Must be taken before the table is padded, or the length would include the filler. One piece
  // gives 5 + 1 + 4 + 16 = 26.
  std::size_t clxLength = table.size() - clxOffset;

  // FIB.
  put16(word, 0, 0xA5EC);
  put16(word, 2, plan.version);
  std::uint16_t flags = 0x1000;  // fExtChar
  // Only the flag is set; the text and the rest of the FIB stay readable.
  if (plan.encrypted) flags |= 0x0100;
  if (plan.tableOne) flags |= 0x0200;
  put16(word, 0x0A, flags);
  put16(word, 0x20, 14);
  // The 14 words end at byte 62, where the next count goes. The 22 longs then run from 64 to 152
  // and the 93 pairs from 154 to 898, inside the 1024 bytes reserved for the FIB.
  std::size_t longs = 0x22 + 28;
  put16(word, longs, 22);
  longs += 2;
  // A negative mainLength means whatever the other two stories leave: 100 characters with 10 of
  // footnotes and 5 of headers give 85.
  std::int32_t mainLength = plan.mainLength >= 0 ? plan.mainLength
                                                 : static_cast<std::int32_t>(total) - plan.footnoteLength - plan.headerLength;
  put32(word, longs + 0 * 4, static_cast<std::uint32_t>(word.size()));
  put32(word, longs + 3 * 4, static_cast<std::uint32_t>(mainLength));
  put32(word, longs + 4 * 4, static_cast<std::uint32_t>(plan.footnoteLength));
  put32(word, longs + 5 * 4, static_cast<std::uint32_t>(plan.headerLength));
  std::size_t pairsCount = longs + 22 * 4;
  put16(word, pairsCount, kFcLcbPairs);
  std::size_t pairs = pairsCount + 2;
  put32(word, pairs + 33 * 8, static_cast<std::uint32_t>(clxOffset));
  put32(word, pairs + 33 * 8 + 4, static_cast<std::uint32_t>(clxLength));

  // Streams below the 4096-byte cutoff written to the header would belong in the mini stream,
  // which this file does not have.
  word.resize(std::max(word.size(), kMinStreamSize));
  table.resize(std::max(table.size(), kMinStreamSize));
  word.resize((word.size() + kSectorSize - 1) / kSectorSize * kSectorSize);
  table.resize((table.size() + kSectorSize - 1) / kSectorSize * kSectorSize);

  // Sectors: FAT sectors first, then the directory, WordDocument, table.
  const auto wordSectors = static_cast<std::uint32_t>(word.size() / kSectorSize);
  const auto tableSectors = static_cast<std::uint32_t>(table.size() / kSectorSize);
  // The FAT also has to describe its own sectors and the directory sector, so its size is found by
  // trial. With 128 stream sectors, one FAT sector offers 128 entries for 130 sectors, while two
  // offer 256 for 131.
  std::uint32_t fatSectors = 1;
  while (fatSectors * (kSectorSize / 4) < fatSectors + 1 + wordSectors + tableSectors) ++fatSectors;
  // The header has room for 109 FAT sector numbers, and no DIFAT sectors are written to hold more.
  if (fatSectors > 109) throw std::length_error("test document too large");
  const std::uint32_t dirSector = fatSectors;
  const std::uint32_t wordFirst = dirSector + 1;
  const std::uint32_t tableFirst = wordFirst + wordSectors;
  const std::uint32_t sectorCount = tableFirst + tableSectors;

  std::vector<std::uint32_t> fat(fatSectors * (kSectorSize / 4), kFreeSector);
  for (std::uint32_t i = 0; i < fatSectors; ++i) fat[i] = kFatSectorMark;
  fat[dirSector] = kEndOfChain;
  for (std::uint32_t i = 0; i < wordSectors; ++i) fat[wordFirst + i] = i + 1 < wordSectors ? wordFirst + i + 1 : kEndOfChain;
  for (std::uint32_t i = 0; i < tableSectors; ++i) fat[tableFirst + i] = i + 1 < tableSectors ? tableFirst + i + 1 : kEndOfChain;

  // The header fills the first 512 bytes, so sector n starts at (n + 1) * 512.
  std::vector<std::uint8_t> file((sectorCount + 1) * kSectorSize, 0);
  const std::uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::copy(std::begin(signature), std::end(signature), file.begin());
  put16(file, 0x18, 0x3E);
  put16(file, 0x1A, 3);
  put16(file, 0x1C, 0xFFFE);
  // Sector sizes are stored as powers of two: 9 gives 512, matching kSectorSize, and 6 gives 64
  // for mini sectors.
  put16(file, 0x1E, 9);
  put16(file, 0x20, 6);
  put32(file, 0x2C, fatSectors);
  put32(file, 0x30, dirSector);
  put32(file, 0x38, 4096);
  put32(file, 0x3C, kEndOfChain);
  put32(file, 0x40, 0);
  put32(file, 0x44, kEndOfChain);
  put32(file, 0x48, 0);
  // The FAT starts at sector 0, so each slot's index is also its sector number.
  for (std::size_t i = 0; i < 109; ++i) put32(file, 0x4C + i * 4, i < fatSectors ? static_cast<std::uint32_t>(i) : kFreeSector);
  for (std::size_t i = 0; i < fat.size(); ++i) put32(file, kSectorSize + i * 4, fat[i]);

  std::vector<std::uint8_t> dir(kSectorSize, 0);
  // The root has no chain and size 0, because there is no mini stream.
  writeEntry(dir, 0, "Root Entry", 5, kNoStream, kNoStream, 1, kEndOfChain, 0);
  writeEntry(dir, 1, "WordDocument", 2, kNoStream, 2, kNoStream, wordFirst, static_cast<std::uint32_t>(word.size()));
  writeEntry(dir, 2, plan.tableOne ? "1Table" : "0Table", 2, kNoStream, kNoStream, kNoStream, tableFirst,
             static_cast<std::uint32_t>(table.size()));
  writeEntry(dir, 3, "", 0, kNoStream, kNoStream, kNoStream, 0, 0);
  std::copy(dir.begin(), dir.end(), file.begin() + (dirSector + 1) * kSectorSize);
  std::copy(word.begin(), word.end(), file.begin() + (wordFirst + 1) * kSectorSize);
  std::copy(table.begin(), table.end(), file.begin() + (tableFirst + 1) * kSectorSize);

  BuiltDoc built;
  built.bytes = std::move(file);
  built.fatSector = 0;
  built.directorySector = dirSector;
  built.wordDocumentFirstSector = wordFirst;
  built.wordDocumentSectors = wordSectors;
  built.tableFirstSector = tableFirst;
  built.clxOffsetInTable = clxOffset;
  return built;
}

}  // namespace tessaly::testing
