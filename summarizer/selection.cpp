// SPDX-License-Identifier: GPL-3.0-or-later
// Summary sentence selection: near-duplicates, junk, first choice and fill-up.
#include "summarizer/selection.h"

#include <algorithm>
#include <limits>

#include "summarizer/summaryconstants.h"

namespace tessaly {
namespace {

// Converting a NaN or out-of-range double to int32_t is undefined in C++, so NaN becomes 0 and
// values beyond the range clamp to its ends. Anything else loses its fraction toward zero:
// 799999.9 gives 799999.
int32_t truncateRatio(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

SlotList nonZeroSlots(const BigramVector& vector) {
  SlotList slots;
  for (int slot = 0; slot < kBigramSlots; ++slot) {
    if (vector[slot] != 0) slots.push_back(static_cast<uint16_t>(slot));
  }
  return slots;
}

int32_t sparseProfileMatch(const BigramVector& vector, const BigramVector& profile,
                           const SlotList& profileSlots) {
  // The same sums, order and rounding as profileMatch, so both give identical values.
  int64_t sum = 0;
  int64_t overlap = 0;
  for (uint16_t slot : profileSlots) {
    const int64_t p = profile[slot];
    const int64_t v = vector[slot];
    sum += p < 0 ? -p : p;
    // Same signs add the smaller magnitude: p = 100, v = 60 adds 60, and p = -50, v = -30 adds 30.
    // Opposite signs subtract all of p's magnitude. A slot with p = 0 would add 0 to both sums,
    // which is why walking only the profile's non-zero slots loses nothing.
    overlap += v >= 0 ? std::min(p, v) : -std::max(p, v);
  }
  // Avoids dividing by zero; overlap is 0 too in this case, so the result is 0.
  if (sum == 0) sum = kWeightScale;
  return truncateRatio(static_cast<double>(overlap) * kWeightScale / static_cast<double>(sum));
}

SentenceSlots sentenceSlots(const DocumentRecord& document) {
  SentenceSlots slots;
  for (const SentenceRecord* sentence = document.firstSentence.get(); sentence != nullptr;
       sentence = sentence->next.get()) {
    // The keys are record addresses, so the map is valid only while these records live and their
    // vectors stay unchanged.
    slots.emplace(sentence, nonZeroSlots(sentence->vector));
  }
  return slots;
}

std::vector<bool> nearDuplicateMarks(const std::vector<const SentenceRecord*>& sequence,
                                     const SentenceSlots& slots) {
  const std::size_t count = sequence.size();
  std::vector<bool> marks(count, false);
  std::size_t current = 0;
  std::size_t partner = 1;
  int run = 0;
  while (current < count) {
    if (partner < count) {
      const SentenceRecord& here = *sequence[current];
      const SentenceRecord& there = *sequence[partner];
      const bool partnerLonger = there.text.size() > here.text.size();
      const SentenceRecord& longer = partnerLonger ? there : here;
      const SentenceRecord& shorter = partnerLonger ? here : there;
      const int32_t match =
          sparseProfileMatch(shorter.vector, longer.vector, slots.at(&longer));
      if (match > kRedundancyThreshold) {
        marks[partner] = true;
        // run counts the marks made for this current sentence. In five identical sentences the
        // first matches four successors, and the fourth match exceeds the limit and marks the
        // first as well.
        if (++run > kRedundancyRun) marks[current] = true;
        ++partner;
        continue;
      }
    }
    // Also reached when the successors run out. Stepping by one rather than jumping to the
    // mismatch lets marked sentences take their turn as current.
    ++current;
    partner = current + 1;
    run = 0;
  }
  return marks;
}

void markRedundantSentences(DocumentRecord& document, const SentenceSlots& slots) {
  std::vector<SentenceRecord*> sentences;
  for (SentenceRecord* sentence = document.firstSentence.get(); sentence != nullptr;
       sentence = sentence->next.get()) {
    sentence->redundant = 0;
    sentences.push_back(sentence);
  }
  const std::vector<bool> marks = nearDuplicateMarks(
      std::vector<const SentenceRecord*>(sentences.begin(), sentences.end()), slots);
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    if (marks[i]) sentences[i]->redundant = 1;
  }
}

// Reads the redundant flags, so markRedundantSentences must run first.
void excludeRankedSentences(DocumentRecord& document, const SentenceSlots& slots) {
  std::vector<const SentenceRecord*> sequence;
  for (RankedNode& node : document.sortedSentences) {
    node.excluded = node.sentence->redundant ? 1 : 0;
    // Digits, punctuation and table rules all count as «yy» pairs.
    if (node.sentence->vector[kOtherPairSlot] > kJunkThreshold) node.excluded = 1;
    // Excluded nodes stay in the sequence, so they can still mark their neighbours in rank.
    sequence.push_back(node.sentence);
  }
  const std::vector<bool> marks = nearDuplicateMarks(sequence, slots);
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    if (marks[i]) document.sortedSentences[i].excluded = 1;
  }
}

int chooseSentences(DocumentRecord& document, int quota) {
  int selected = 0;
  // A best-ranked score of 0 equals this start value, so that node has to wait for the fill-up.
  int32_t previousScore = 0;
  for (RankedNode& node : document.sortedSentences) {
    if (selected >= quota) break;
    SentenceRecord& sentence = *node.sentence;
    // Equal scores in a row are usually the same text; take only the first of them.
    if (sentence.score != previousScore && sentence.text.size() <= kLongestSentence &&
        node.excluded == 0) {
      sentence.chosen = 1;
      ++selected;
    }
    // Updated for skipped nodes too: with scores 5 (excluded), 5, 7 and a quota of 1, the 7 is
    // chosen.
    previousScore = sentence.score;
  }
  // The fill-up ignores excluded and equal scores but not length, so the count can stay below
  // quota.
  for (RankedNode& node : document.sortedSentences) {
    if (selected >= quota) break;
    SentenceRecord& sentence = *node.sentence;
    if (sentence.chosen == 0 && sentence.text.size() <= kLongestSentence) {
      sentence.chosen = 1;
      ++selected;
    }
  }
  return selected;
}

void selectSummarySentences(DocumentRecord& document, int quota) {
  if (quota <= 0) return;
  const SentenceSlots slots = sentenceSlots(document);
  markRedundantSentences(document, slots);
  excludeRankedSentences(document, slots);
  chooseSentences(document, quota);
}

}  // namespace tessaly
