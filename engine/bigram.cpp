// SPDX-License-Identifier: GPL-3.0-or-later
// Bigram vectors: byte-to-class table, pair-to-slot rule, pair counting and scaling of
// the document and sentence vectors to parts per million.
#include "engine/bigram.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "engine/arithmetic.h"

namespace tessaly {
namespace {

// One row per byte value: the symbol class, or -1. Built once at compile time so the
// counting loop is a plain table look-up.
constexpr std::array<int8_t, 256> makeClassTable() {
  std::array<int8_t, 256> table{};
  for (auto& entry : table) entry = -1;
  for (int c = 0; c < 26; ++c) {
    table['A' + c] = static_cast<int8_t>(c);
    table['a' + c] = static_cast<int8_t>(c);
  }
  // À..Ö and à..ö share 26..48; × (0xD7), Ø (0xD8), ÷ (0xF7) and ø (0xF8) stay unclassed.
  for (int c = 0xC0; c <= 0xD6; ++c) {
    table[c] = static_cast<int8_t>(26 + c - 0xC0);
    table[c + 0x20] = static_cast<int8_t>(26 + c - 0xC0);
  }
  for (int c = 0xD9; c <= 0xDD; ++c) {
    table[c] = static_cast<int8_t>(49 + c - 0xD9);
    table[c + 0x20] = static_cast<int8_t>(49 + c - 0xD9);
  }
  table[0xDF] = 54;  // ß
  table[0xFE] = 55;  // þ; its capital Þ (0xDE) has no class
  table[0xFF] = 56;  // ÿ
  return table;
}

constexpr std::array<int8_t, 256> kClassTable = makeClassTable();

constexpr bool isSpace(unsigned char c) { return c == 0x20; }
constexpr bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

constexpr int kIgnored = kIgnoredPair;

// The pair rule behind bigramSlot, usable at compile time.
constexpr int pairSlot(unsigned char c1, unsigned char c2) {
  const int k1 = kClassTable[c1];
  const int k2 = kClassTable[c2];
  if (k1 >= 0 && k2 >= 0) return k1 * kSymbolClasses + k2;
  if (k1 >= 0 && isSpace(c2)) return kIgnored;
  if (k2 >= 0 && isSpace(c1)) return kIgnored;
  if (isSpace(c1) && isSpace(c2)) return kIgnored;
  if (isDigit(c1) && isDigit(c2)) return kIgnored;
  if (isDigit(c1) && isSpace(c2)) return kIgnored;
  if (isSpace(c1) && isDigit(c2)) return kIgnored;
  return kOtherPair;
}

// All 65,536 pair results, so counting a sentence costs one look-up per byte pair.
// uint16_t holds 0..3250. Computed at compile time: a short document's summary is over
// before a table filled at run time would pay for itself.
using SlotTable = std::array<uint16_t, 65536>;

constexpr SlotTable makeSlotTable() {
  SlotTable table{};
  for (int c1 = 0; c1 < 256; ++c1) {
    for (int c2 = 0; c2 < 256; ++c2) {
      table[c1 * 256 + c2] =
          static_cast<uint16_t>(pairSlot(static_cast<unsigned char>(c1), static_cast<unsigned char>(c2)));
    }
  }
  return table;
}

constexpr SlotTable kSlotTable = makeSlotTable();

// Scales one vector to parts per million. The factor is 1,000,000 / sum, computed once
// in double precision exactly as the per-weight formula w × (1,000,000 / sum) states it,
// so every weight gets the same value as a weight-by-weight evaluation.
void normalizeVector(BigramVector& vector) {
  // The exact sum of 3249 int32 weights needs 43 bits. It is formed from two int32 sums,
  // of the low 16 bits (at most 3249 × 65535) and of the arithmetically shifted high 16
  // bits (at most 3249 × 32768 in size), neither of which can wrap: the loop stays in
  // 32-bit lanes and vectorizes twice as wide as a 64-bit accumulation.
  int32_t lowSum = 0;
  int32_t highSum = 0;
  int32_t lowest = 0;
  for (int32_t weight : vector) {
    lowSum += weight & 0xFFFF;
    highSum += weight >> 16;
    lowest = std::min(lowest, weight);
  }
  const int64_t sum = int64_t{highSum} * 65536 + lowSum;
  if (sum <= 0) return;
  const double factor = static_cast<double>(kWeightScale) / static_cast<double>(sum);
  if (lowest >= 0) {
    // No weight exceeds the sum, so every product lies in 0..1,000,000 and converts
    // directly. Branch-free (zero stays zero) so the loop vectorizes: this runs over all
    // 3249 slots of every sentence.
    for (int32_t& weight : vector) weight = static_cast<int32_t>(weight * factor);
  } else {
    // Negative weights, which counting never produces, can push a product out of range.
    for (int32_t& weight : vector) weight = truncateToInt32(weight * factor);
  }
}

}  // namespace

int symbolClass(unsigned char c) { return kClassTable[c]; }

int bigramSlot(unsigned char c1, unsigned char c2) { return pairSlot(c1, c2); }

void countBigrams(DocumentRecord& document) {
  const SlotTable& slots = kSlotTable;
  BigramVector& documentVector = document.vector;
  for (SentenceRecord* sentence = document.firstSentence.get(); sentence != nullptr;
       sentence = sentence->next.get()) {
    const std::string& text = sentence->text;
    if (text.size() < 2) continue;
    BigramVector& sentenceVector = sentence->vector;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 1; i < text.size(); ++i) {
      const int slot = slots[bytes[i - 1] * 256u + bytes[i]];
      // The test is slot < 3248, not < 3249: slot 3248 («ÿÿ») is never counted, and
      // the ignored pair 3249 falls out with it.
      if (slot < kBigramSlots - 1) {
        ++sentenceVector[slot];
        ++documentVector[slot];
      } else if (slot == kOtherPair) {
        ++sentenceVector[kOtherPairSlot];
        ++documentVector[kOtherPairSlot];
      }
    }
  }
}

void normalizeVectors(DocumentRecord& document) {
  normalizeVector(document.vector);
  for (SentenceRecord* sentence = document.firstSentence.get(); sentence != nullptr;
       sentence = sentence->next.get()) {
    normalizeVector(sentence->vector);
  }
}

}  // namespace tessaly
