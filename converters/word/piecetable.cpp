// SPDX-License-Identifier: GPL-3.0-or-later
// CLX parsing: skip the Prc formatting runs, read the PlcPcd and check each piece.
#include "converters/word/piecetable.h"

#include "platform/littleendian.h"

namespace tessaly {
namespace {

// Turns the CLX bytes into a list of checked pieces in one forward pass. Formatting runs are
// stepped over by their stored length, then the descriptor table is read as two parallel arrays,
// positions and descriptors. A failed check of length, order or offset returns nothing with a
// reason in error. forEachCharacter relies on these checks, since it indexes the stream with none
// of its own.
constexpr std::uint8_t kPrcTag = 0x01;
constexpr std::uint8_t kPcdtTag = 0x02;
constexpr std::size_t kPcdSize = 8;
constexpr std::uint32_t kCompressedBit = 0x40000000;
constexpr std::uint32_t kFcMask = 0x3FFFFFFF;

}  // namespace

std::optional<std::vector<Piece>> parsePieceTable(std::span<const std::uint8_t> clx,
                                                  std::size_t wordDocumentSize,
                                                  std::string& error) {
  std::size_t at = 0;
  while (at < clx.size() && clx[at] == kPrcTag) {
    // A cut-off run header leaves at on its tag, so the descriptor check after the loop reports
    // the error.
    if (at + 3 > clx.size()) break;
    auto grpprlSize = static_cast<std::int16_t>(readUint16(clx, at + 1));
    if (grpprlSize < 0) {
      error = "damaged piece table (negative formatting run)";
      return std::nullopt;
    }
    at += 3 + static_cast<std::size_t>(grpprlSize);
  }
  if (at + 5 > clx.size() || clx[at] != kPcdtTag) {
    error = "damaged piece table (no piece descriptors)";
    return std::nullopt;
  }
  std::size_t plcSize = readUint32(clx, at + 1);
  std::size_t plc = at + 5;
  // n pieces take n + 1 positions of 4 bytes and n descriptors of 8, so 12n + 4 bytes: 16 for one
  // piece, 28 for two.
  if (plcSize > clx.size() - plc || plcSize < 4 + 12 || (plcSize - 4) % 12 != 0) {
    error = "damaged piece table (bad length)";
    return std::nullopt;
  }
  std::size_t count = (plcSize - 4) / 12;
  std::size_t descriptors = plc + (count + 1) * 4;
  std::vector<Piece> pieces;
  pieces.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t cpStart = readUint32(clx, plc + i * 4);
    std::uint32_t cpEnd = readUint32(clx, plc + (i + 1) * 4);
    if (cpEnd < cpStart || (!pieces.empty() && cpStart < pieces.back().cpEnd) ||
        cpEnd > 0x7FFFFFFF) {
      error = "damaged piece table (positions out of order)";
      return std::nullopt;
    }
    if (cpEnd == cpStart) continue;
    std::uint32_t fc = readUint32(clx, descriptors + i * kPcdSize + 2);
    Piece piece;
    piece.cpStart = cpStart;
    piece.cpEnd = cpEnd;
    piece.compressed = (fc & kCompressedBit) != 0;
    // Offsets of 8-bit text are stored doubled: 0x40000800 masks to 2048 and means byte 1024.
    piece.byteOffset = piece.compressed ? (fc & kFcMask) / 2 : (fc & kFcMask);
    std::uint64_t bytes = std::uint64_t{cpEnd - cpStart} * (piece.compressed ? 1 : 2);
    if (piece.byteOffset + bytes > wordDocumentSize) {
      error = "damaged piece table (text past the end of the document stream)";
      return std::nullopt;
    }
    pieces.push_back(piece);
  }
  return pieces;
}

}  // namespace tessaly
