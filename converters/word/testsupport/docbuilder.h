// SPDX-License-Identifier: GPL-3.0-or-later
// Builds small Word 97-2003 files in memory for tests, fuzz seeds and benchmarks: a
// compound file with a WordDocument and a table stream whose piece table holds the given
// pieces, stored out of order like a document saved with fast save.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessaly::testing {

struct DocPiece {
  std::u16string text;
  bool compressed = true;  // stored as Windows-1252 bytes; every char must be < 256
};

struct DocPlan {
  std::vector<DocPiece> pieces;    // in character order; together they hold all stories
  std::int32_t mainLength = -1;    // characters of the main text; -1: all of them
  std::int32_t footnoteLength = 0; // characters following the main text
  std::int32_t headerLength = 0;   // characters following the footnotes
  std::uint16_t version = 0xC1;    // nFib
  bool encrypted = false;
  bool tableOne = true;            // piece table in "1Table", else "0Table"
  bool storeReversed = true;       // write the pieces' text in reverse order
};

struct BuiltDoc {
  std::vector<std::uint8_t> bytes;
  // Sector numbers (file offset = (sector + 1) * 512) for tests that damage the file.
  std::uint32_t fatSector = 0;
  std::uint32_t directorySector = 0;
  std::uint32_t wordDocumentFirstSector = 0;
  std::uint32_t wordDocumentSectors = 0;
  std::uint32_t tableFirstSector = 0;
  std::size_t clxOffsetInTable = 0;
};

// Builds the file. Streams are padded to at least 4096 bytes so that they live in
// regular sectors. Up to 109 FAT sectors (about 7 MB of streams).
BuiltDoc buildWordDocument(const DocPlan& plan);

// The UTF-16 form of a Latin-1/ASCII string, for DocPiece texts.
std::u16string widen(const std::string& latin1);

}  // namespace tessaly::testing
