// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the summary sentences: near-duplicate marking in document and rank order,
// junk exclusion, the first choice by rank and the fill-up to the quota.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/records.h"

namespace tessaly {

// The slots of a vector whose weight is not 0, ascending.
using SlotList = std::vector<uint16_t>;
SlotList nonZeroSlots(const BigramVector& vector);

// profileMatch(vector, profile) computed over profileSlots only, which must be
// nonZeroSlots(profile). Same result, but cheap for sparse sentence vectors: the
// near-duplicate walks compare whole runs of similar sentences pair by pair.
int32_t sparseProfileMatch(const BigramVector& vector, const BigramVector& profile,
                           const SlotList& profileSlots);

// The non-zero slots of every sentence of a document, computed once for both walks.
using SentenceSlots = std::unordered_map<const SentenceRecord*, SlotList>;
SentenceSlots sentenceSlots(const DocumentRecord& document);

// The positions of sequence that the near-duplicate walk marks. The walk keeps a current
// sentence and compares it with its successors (the shorter text against the longer one,
// the current one counting as longer at equal length); a match above
// kRedundancyThreshold marks the successor and moves on to the next successor, and more
// than kRedundancyRun marks in a row mark the current sentence too; any other match
// moves the current sentence one step on.
// REQUIRES: slots holds every sentence of sequence.
std::vector<bool> nearDuplicateMarks(const std::vector<const SentenceRecord*>& sequence,
                                     const SentenceSlots& slots);

// Clears every sentence's redundant flag, then sets it for the near-duplicates found
// along the document order.
void markRedundantSentences(DocumentRecord& document, const SentenceSlots& slots);

// Sets each ranked node's excluded flag from its sentence's redundant flag and its junk
// weight, then excludes the near-duplicates found along the ranked list.
void excludeRankedSentences(DocumentRecord& document, const SentenceSlots& slots);

// Chooses up to quota sentences (sets their chosen flag): first, in rank order, every
// node that is not excluded, holds at most kLongestSentence bytes and whose score differs
// from the node visited before it; then, in rank order again, any other sentence of
// acceptable length. Returns the number chosen.
int chooseSentences(DocumentRecord& document, int quota);

// The whole selection: the three steps above, only when quota > 0.
// REQUIRES: rankSentences ran on document.
void selectSummarySentences(DocumentRecord& document, int quota);

}  // namespace tessaly
