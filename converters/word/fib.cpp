// SPDX-License-Identifier: GPL-3.0-or-later
// FIB parsing: FibBase, then the counted FibRgW, FibRgLw and FibRgFcLcb blocks.
#include "converters/word/fib.h"

#include "platform/littleendian.h"

namespace tessaly {
namespace {

constexpr std::uint16_t kWordIdent = 0xA5EC;
constexpr std::size_t kFibBaseSize = 32;
constexpr std::uint16_t kFlagEncrypted = 0x0100;
constexpr std::uint16_t kFlagWhichTable = 0x0200;
// Positions of the story lengths in FibRgLw97 (in 32-bit words); index 5 is reserved.
constexpr int kStoryLengthSlot[kStoryCount] = {3, 4, 5, 6, 7, 8, 9, 10};
constexpr std::size_t kClxPair = 33;  // fcClx/lcbClx in FibRgFcLcb97

}  // namespace

std::optional<WordFib> parseFib(std::span<const std::uint8_t> doc, std::string& error) {
  if (doc.size() < kFibBaseSize + 2 || readUint16(doc, 0) != kWordIdent) {
    error = "not a Word document (no Word file information block)";
    return std::nullopt;
  }
  WordFib fib;
  fib.version = readUint16(doc, 2);
  std::uint16_t flags = readUint16(doc, 0x0A);
  fib.encrypted = (flags & kFlagEncrypted) != 0;
  fib.tableIsOne = (flags & kFlagWhichTable) != 0;
  if (fib.encrypted || fib.version < kFirstWord97Version) return fib;

  std::size_t at = kFibBaseSize;
  std::size_t wordCount = readUint16(doc, at);  // FibRgW: 16-bit values, none needed
  at += 2 + wordCount * 2;
  if (at + 2 > doc.size()) {
    error = "truncated Word file information block";
    return std::nullopt;
  }
  std::size_t longCount = readUint16(doc, at);
  std::size_t longs = at + 2;
  at = longs + longCount * 4;
  if (longCount <= 10 || at + 2 > doc.size()) {
    error = "truncated Word file information block";
    return std::nullopt;
  }
  for (int story = 0; story < kStoryCount; ++story) {
    auto length = static_cast<std::int32_t>(readUint32(doc, longs + kStoryLengthSlot[story] * 4));
    if (length < 0) {
      error = "damaged Word file information block (negative text length)";
      return std::nullopt;
    }
    fib.storyLength[story] = length;
  }
  // The macro slot is reserved since Word 97 and normally 0; it still counts in the order.
  std::size_t pairCount = readUint16(doc, at);
  std::size_t pairs = at + 2;
  if (pairCount <= kClxPair || pairs + (kClxPair + 1) * 8 > doc.size()) {
    error = "truncated Word file information block";
    return std::nullopt;
  }
  fib.clxOffset = readUint32(doc, pairs + kClxPair * 8);
  fib.clxLength = readUint32(doc, pairs + kClxPair * 8 + 4);
  return fib;
}

}  // namespace tessaly
