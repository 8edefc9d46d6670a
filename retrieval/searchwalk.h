// SPDX-License-Identifier: GPL-3.0-or-later
// The candidate walk of the similarity search: the slot lists of an index, the two
// filters, the overlap of each candidate with the query, its score and the ranking.
// Internal to the engine; search.cpp drives it under the search lock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/records.h"

namespace tessaly {

// The whole content of one ".idx" file as uint16 units (host order, decoded from the
// little-endian file). Entries: count n (2 units), record offset (2 units), n slots.
using SlotLists = std::vector<uint16_t>;

// Loads the ".idx" file at path into `lists` (emptied first). A missing or empty file
// leaves the lists empty; a trailing odd byte is ignored.
void loadSlotListsFile(const std::string& path, SlotLists& lists);

// Turns units read as they stand in the file into host order (nothing to do on a
// little-endian host).
void decodeSlotLists(SlotLists& lists);

// One indexed document that passed both filters.
struct HitRecord {
  uint32_t recordOffset = 0;       // offset of its record file entry
  int32_t documentWeightSum = 0;   // sum of its stored weights
  int32_t documentNonZero = 0;     // number of its stored slots
  int32_t shared = 0;              // its slots where the query weight is > 0
  int32_t overlap = 0;             // overlap with the query (penalised excess)
  int32_t score = 0;               // 0..10,000
};

// Candidates keyed by record offset (unsigned); a second hit at the same offset is not
// added. Ranking: descending by score; std::multimap puts an equal key after the ones
// already present, so ties keep insertion order (ascending record offset).
using Candidates = std::map<uint32_t, HitRecord>;
using Ranking = std::multimap<int32_t, const HitRecord*, std::greater<int32_t>>;

// The query as the walk needs it.
struct QueryProfile {
  const BigramVector* weights = nullptr;  // query vector after profile subtraction
  int32_t weightSum = 0;                  // sum of |weights|
  int32_t nonZero = 0;                    // slots with weight > 0
};

// Number of slots with weight > 0.
int32_t countPositive(const BigramVector& vector);

// The overlap contribution of one slot with document weight w and query weight q:
// w when q >= w, 2q - w when w - q < q, else nothing; nothing when q <= 0.
// Inline: both searches call it once per posting they read.
inline int64_t slotOverlap(int32_t documentWeight, int32_t queryWeight) {
  const int64_t w = documentWeight;
  const int64_t q = queryWeight;
  // Selections rather than branches: which case applies changes from one posting to
  // the next, and mispredicted branches cost more than computing all three.
  const int64_t beyond = 2 * q - w;  // w - q < q exactly when this is > 0
  const int64_t positive = q >= w ? w : (beyond > 0 ? beyond : 0);
  return q > 0 ? positive : 0;
}

// The two filters a document passes to become a candidate, given the query's slots
// with weight > 0 (queryNonZero), the document's stored slots (count) and the slots
// they share (shared > 0): the pre-filter (10 x the smaller count) div shared < 22,
// and queryNonZero div shared < 15. Both searches decide by this one rule.
inline bool passesCandidateFilters(uint32_t queryNonZero, uint32_t count, uint32_t shared) {
  const uint32_t smaller = queryNonZero < count ? queryNonZero : count;
  return (10 * smaller) / shared < 22 && queryNonZero / shared < 15;
}

// Walks every entry of `lists`, applies the pre-filter, reads the weights of examined
// entries from `vec` (positioned by the counts of the earlier entries) and adds the
// hits that pass the second filter to `candidates`. An entry whose slots reach past the
// end of `lists` ends the walk; an entry whose weights cannot be read in full is not
// examined. vec may be null (no ".vec" file): no candidates.
void collectCandidates(const SlotLists& lists, std::FILE* vec, const QueryProfile& query,
                       Candidates& candidates);

// A candidate's score 0..10,000 against the query: the mean of the overlap's share of
// the query and of the document, each scaled by the shared slots and truncated.
int32_t scoreCandidate(const HitRecord& hit, const QueryProfile& query);

// Scores every candidate (ascending record offset) and adds it to `ranking`.
void rankCandidates(Candidates& candidates, const QueryProfile& query, Ranking& ranking);

}  // namespace tessaly
