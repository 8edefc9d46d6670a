// SPDX-License-Identifier: GPL-3.0-or-later
// Sentence scoring and ranking: overlap with a reference vector, sentence scores with
// their penalties, the ranked sentence list and the quarter threshold.
#include "engine/scoring.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/arithmetic.h"

namespace tessaly {
namespace {

// Sentences with fewer ASCII letters, or with more "|" and "[" marks, have their overlap
// halved: short fragments and table or link-list lines make poor summary lines.
constexpr int kMinLetters = 15;
constexpr int kMaxMarks = 3;

// The reference side of an overlap, prepared once per call: the slots where the reference
// is non-zero, with their weights. Every overlap term and the shared-slot count come from
// these slots only, so walking them alone gives the same sums as a pass over all 3249.
struct ReferenceSlots {
  std::vector<uint16_t> slots;
  std::vector<int32_t> weights;
  int64_t absoluteSum = 0;  // sum of |r[i]| over all slots
  int64_t positiveSlots = 0;  // slots with r[i] > 0

  explicit ReferenceSlots(const BigramVector& reference) {
    for (int slot = 0; slot < kBigramSlots; ++slot) {
      const int32_t weight = reference[slot];
      if (weight == 0) continue;
      slots.push_back(static_cast<uint16_t>(slot));
      weights.push_back(weight);
      absoluteSum += weight < 0 ? -int64_t{weight} : int64_t{weight};
      if (weight > 0) ++positiveSlots;
    }
  }
};

struct Overlap {
  int64_t overlap = 0;  // sum of min(r, a) for a >= 0 and -max(r, a) for a < 0
  int64_t shared = 0;   // slots with r != 0 and a > 0
};

// 64-bit sums: for normalized vectors the overlap stays below 1,000,000, but weights
// reduced by a hand-made profile may be large.
Overlap overlapWith(const ReferenceSlots& reference, const BigramVector& vector) {
  Overlap result;
  const std::size_t count = reference.slots.size();
  for (std::size_t i = 0; i < count; ++i) {
    const int64_t r = reference.weights[i];
    const int64_t a = vector[reference.slots[i]];
    result.overlap += a >= 0 ? std::min(r, a) : -std::max(r, a);
    result.shared += a > 0 ? 1 : 0;
  }
  return result;
}

// 1,000,000 - overlap × (1,000,000 div sum), the integer division first: scores stay
// comparable with those already stored in index files, though it means that any weight
// sum above 500,000 gives the factor 1. |overlap| ≤ 3249 × sum keeps the product far
// inside 64 bits.
int32_t distanceFrom(int64_t overlap, int64_t sum) {
  return saturateToInt32(kWeightScale - overlap * (kWeightScale / sum));
}

void countLettersAndMarks(const std::string& text, int64_t& letters, int64_t& marks) {
  letters = 0;
  marks = 0;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      ++letters;
    } else if (c == '|' || c == '[') {
      ++marks;
    }
  }
}

}  // namespace

void vectorOverlapScore(DocumentRecord& record, DocumentRecord& reference) {
  const ReferenceSlots slots(reference.vector);
  // Computed before weightSum is stored: record and reference may be the same object.
  const int64_t overlap = overlapWith(slots, record.vector).overlap;
  reference.weightSum = saturateToInt32(slots.absoluteSum);
  const int64_t sum = slots.absoluteSum == 0 ? kWeightScale : slots.absoluteSum;
  record.distance = distanceFrom(overlap, sum);
}

void scoreSentences(DocumentRecord& record, const DocumentRecord& reference) {
  const ReferenceSlots slots(reference.vector);
  int64_t sum = slots.absoluteSum;
  const int64_t positiveSlots = slots.positiveSlots;
  record.weightSum = saturateToInt32(sum);
  if (sum == 0) sum = kWeightScale;

  int32_t lowest = kWeightScale;
  int32_t highest = 0;
  for (SentenceRecord* sentence = record.firstSentence.get(); sentence != nullptr;
       sentence = sentence->next.get()) {
    const Overlap found = overlapWith(slots, sentence->vector);
    int64_t overlap = found.overlap;
    // Product first, then the division. The product reaches 1,000,000 × 3249, beyond
    // int32, for long sentences that share many slots; it is formed in 64 bits so the
    // result is that of exact arithmetic (C++ division truncates toward zero).
    if (positiveSlots > 0) overlap = overlap * found.shared / positiveSlots;
    int64_t letters = 0;
    int64_t marks = 0;
    countLettersAndMarks(sentence->text, letters, marks);
    if (letters < kMinLetters || marks > kMaxMarks) overlap /= 2;
    const int32_t score = distanceFrom(overlap, sum);
    sentence->score = score;
    lowest = std::min(lowest, score);
    highest = std::max(highest, score);
  }
  record.minScore = lowest;
  record.levelScore = highest;
}

void rankSentences(DocumentRecord& record) {
  record.sortedSentences.clear();
  // Inserting each sentence before the first node with an equal or greater score yields
  // the list ordered by score, equal scores in reverse text order. A stable sort of the
  // sentences taken in reverse text order gives that same list in O(n log n).
  std::vector<RankedNode>& nodes = record.sortedSentences;
  for (SentenceRecord* sentence = record.firstSentence.get(); sentence != nullptr;
       sentence = sentence->next.get()) {
    nodes.push_back(RankedNode{0, sentence});
  }
  std::reverse(nodes.begin(), nodes.end());
  std::stable_sort(nodes.begin(), nodes.end(), [](const RankedNode& a, const RankedNode& b) {
    return a.sentence->score < b.sentence->score;
  });
}

void quarterThreshold(DocumentRecord& record) {
  const auto& nodes = record.sortedSentences;
  // An empty list (a record without sentences) has no threshold; levelScore stays.
  if (nodes.empty()) return;
  const int32_t count = record.sentenceCount;
  int32_t remaining = count;
  std::size_t position = 0;
  while (position + 1 < nodes.size() && remaining > count / 4) {
    --remaining;
    ++position;
  }
  record.levelScore = nodes[position].sentence->score;
}

}  // namespace tessaly
