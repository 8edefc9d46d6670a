// SPDX-License-Identifier: GPL-3.0-or-later
// The piece table of a Word 97-2003 document: which bytes of the WordDocument stream
// hold each range of character positions, as 8-bit (Windows-1252) or 16-bit text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/littleendian.h"
#include "textextract/latin1.h"

namespace tessaly {

struct Piece {
  std::uint32_t cpStart = 0;  // first character position
  std::uint32_t cpEnd = 0;    // one past the last; cpEnd > cpStart
  std::uint64_t byteOffset = 0;  // in the WordDocument stream
  bool compressed = false;       // one Windows-1252 byte per character, else UTF-16LE
};

// Parses the CLX (formatting runs, then the piece descriptor table) and checks that
// every piece lies inside a WordDocument stream of wordDocumentSize bytes and that the
// character positions ascend. Empty pieces are left out. Returns nothing with a reason
// in error otherwise.
std::optional<std::vector<Piece>> parsePieceTable(std::span<const std::uint8_t> clx,
                                                  std::size_t wordDocumentSize,
                                                  std::string& error);

// Calls sink(codePoint) for every character in [from, to), clipped to the positions the
// pieces cover. 16-bit text is decoded from UTF-16 (an unpaired surrogate gives 0xFFFD).
// pieces must come from parsePieceTable for this wordDocument.
template <typename Sink>
void forEachCharacter(const std::vector<Piece>& pieces, std::span<const std::uint8_t> wordDocument,
                      std::uint32_t from, std::uint32_t to, Sink&& sink);

template <typename Sink>
void forEachCharacter(const std::vector<Piece>& pieces, std::span<const std::uint8_t> wordDocument,
                      std::uint32_t from, std::uint32_t to, Sink&& sink) {
  char16_t highSurrogate = 0;
  for (const Piece& piece : pieces) {
    if (piece.cpEnd <= from) continue;
    if (piece.cpStart >= to) break;
    std::uint32_t first = from > piece.cpStart ? from : piece.cpStart;
    std::uint32_t last = to < piece.cpEnd ? to : piece.cpEnd;
    for (std::uint32_t cp = first; cp < last; ++cp) {
      std::uint64_t index = cp - piece.cpStart;
      if (piece.compressed) {
        sink(windows1252ToUnicode(wordDocument[piece.byteOffset + index]));
        continue;
      }
      std::size_t at = piece.byteOffset + index * 2;
      auto unit = static_cast<char16_t>(readUint16(wordDocument, at));
      if (unit >= 0xD800 && unit < 0xDC00) {
        if (highSurrogate) sink(U'\uFFFD');
        highSurrogate = unit;
        continue;
      }
      if (unit >= 0xDC00 && unit < 0xE000) {
        sink(highSurrogate ? 0x10000 + ((char32_t{highSurrogate} - 0xD800) << 10) + (unit - 0xDC00)
                           : U'\uFFFD');
        highSurrogate = 0;
        continue;
      }
      if (highSurrogate) sink(U'\uFFFD');
      highSurrogate = 0;
      sink(char32_t{unit});
    }
  }
  if (highSurrogate) sink(U'\uFFFD');
}

}  // namespace tessaly
