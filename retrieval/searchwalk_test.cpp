// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the candidate walk: both filters, the overlap rule, scores and ranking order,
// and damaged slot lists and weights.
#include "retrieval/searchwalk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "retrieval/indexfiles.h"
#include "retrieval/testsupport/indexsupport.h"
#include "retrieval/testsupport/indexwriter.h"

namespace tessaly {
namespace {

using testing::IndexScratch;
using testing::le16;
using testing::le32;

// A query vector with weight `weight` in `count` slots starting at slot 0.
BigramVector queryWithSlots(int count, int32_t weight = 10) {
  BigramVector query{};
  for (int slot = 0; slot < count; ++slot) query[slot] = weight;
  return query;
}

// Writes documents with the given vectors to the index at base; each gets a record.
void writeIndex(const std::string& base, const std::vector<BigramVector>& vectors) {
  // The destructor of `files` closes all five streams when this function returns, so the bytes are
  // flushed before walk() opens the files by name.
  testing::OpenIndexFiles files(base);
  for (std::size_t i = 0; i < vectors.size(); ++i) {
    auto record = testing::recordWithSummary("doc" + std::to_string(i), "s");
    record->vector = vectors[i];
    // A failed ASSERT leaves just this helper, not the calling test, which then goes on with a
    // shorter index.
    ASSERT_EQ(writeIndexRecord(files.record, files.inh, files.idx, files.wdx, files.vec, *record),
              1);
  }
}

// Runs the walk over the index at base and returns the candidates.
Candidates walk(const std::string& base, const BigramVector& query) {
  SlotLists lists;
  loadSlotListsFile(base + ".idx", lists);
  // The profile points to `query` rather than copying it, so `query` has to outlive the walk.
  QueryProfile profile{&query, 0, countPositive(query)};
  for (int32_t w : query) profile.weightSum += w;
  Candidates candidates;
  // Stays null when the index has no .vec file. The null is passed on as it is, since
  // collectCandidates must then give no candidates.
  std::FILE* vec = std::fopen((base + ".vec").c_str(), "rb");
  collectCandidates(lists, vec, profile, candidates);
  if (vec != nullptr) std::fclose(vec);
  return candidates;
}

// A document with `shared` slots among the query's slots 0.. and the rest outside.
BigramVector documentSharing(int nonZero, int shared) {
  BigramVector document{};
  for (int i = 0; i < shared; ++i) document[i] = 10;
  // Slots from 2000 on lie beyond the largest query here (300 slots), so they add to the
  // document's count but are not shared. With nonZero 30 and shared 13 the document fills slots 0
  // to 12 and 2013 to 2029.
  for (int i = shared; i < nonZero; ++i) document[2000 + i] = 10;
  return document;
}

TEST(CollectCandidates, FiltersOnSharedSlots) {
  const struct {
    const char* name;
    int queryNonZero, documentNonZero, shared;
    bool added;
  } cases[] = {
      {"100/30 sharing 13: (10 x 30) div 13 = 23 fails the pre-filter", 100, 30, 13, false},
      {"100/30 sharing 14: 21 passes, 100 div 14 = 7 is added", 100, 30, 14, true},
      {"300/40 sharing 20: passes the pre-filter, 300 div 20 = 15 is not added", 300, 40, 20,
       false},
      {"300/40 sharing 21: 300 div 21 = 14 is added", 300, 40, 21, true},
      {"sharing nothing is never added", 2, 2, 0, false},
      {"the query itself", 50, 50, 50, true},
  };
  // With 300/40 sharing 20 the pre-filter gives 400 div 20 = 20, below 22, so the second filter
  // alone rejects the document. The row sharing nothing matters because both filters divide by the
  // shared count: 0 has to be ruled out before them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IndexScratch scratch;
    const std::string base = scratch.file("db");
    writeIndex(base, {documentSharing(c.documentNonZero, c.shared)});
    const Candidates candidates = walk(base, queryWithSlots(c.queryNonZero));
    ASSERT_EQ(candidates.size(), c.added ? 1u : 0u);
    if (c.added) {
      const HitRecord& hit = candidates.begin()->second;
      EXPECT_EQ(hit.shared, c.shared);
      EXPECT_EQ(hit.documentNonZero, c.documentNonZero);
      EXPECT_EQ(hit.documentWeightSum, 10 * c.documentNonZero);
      EXPECT_EQ(hit.overlap, 10 * c.shared);
    }
  }
}

TEST(SlotOverlap, CountsUpToTheQueryWeightAndPenalisesTheExcess) {
  const struct {
    int32_t w, q;
    int64_t overlap;
  } cases[] = {
      {5, 10, 5},  {10, 10, 10}, {15, 10, 5}, {19, 10, 1}, {20, 10, 0},
      {25, 10, 0}, {5, 0, 0},    {5, -3, 0},  {0, 7, 0},
  };
  // With q = 10 the overlap falls from 10 at w = 10 to 1 at w = 19 and 0 at w = 20. At w = 25 the
  // term 2q - w is -5 and must become 0, or the excess in one slot would reduce the overlap of
  // others.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "w=" << c.w << " q=" << c.q);
    EXPECT_EQ(slotOverlap(c.w, c.q), c.overlap);
  }
}

TEST(RankCandidates, ScoresTruncateEachPartialScore) {
  IndexScratch scratch;
  const std::string base = scratch.file("db");
  BigramVector query{};
  query[0] = 10;
  query[1] = 20;
  query[2] = 30;
  BigramVector document{};
  document[0] = 10;
  document[1] = 25;
  document[2] = 50;
  document[3] = 15;
  writeIndex(base, {document});
  Candidates candidates = walk(base, query);
  ASSERT_EQ(candidates.size(), 1u);
  const HitRecord& hit = candidates.begin()->second;
  // Slot 1 gives 2 x 20 - 25 = 15 and slot 2 gives 2 x 30 - 50 = 10. Slot 3 has no query weight,
  // so it counts in the document's sum but not here.
  EXPECT_EQ(hit.overlap, 10 + 15 + 10);
  EXPECT_EQ(hit.documentWeightSum, 100);

  Ranking ranking;
  rankCandidates(candidates, QueryProfile{&query, 60, 3}, ranking);
  // scoreQ = 35 x 10000 / 60 x 3 / 3 = 5833.3 -> 5833; scoreD = 35 x 10000 / 100 x 3 / 4
  // = 2625; (5833 + 2625) div 2 = 4229.
  ASSERT_EQ(ranking.size(), 1u);
  EXPECT_EQ(ranking.begin()->first, 4229);
  EXPECT_EQ(ranking.begin()->second->score, 4229);
}

TEST(RankCandidates, DescendingWithTiesInIndexOrder) {
  IndexScratch scratch;
  const std::string base = scratch.file("db");
  const BigramVector query = queryWithSlots(10);
  BigramVector weaker = queryWithSlots(10);
  weaker[0] = 19;  // overlap 1 instead of 10 in slot 0
  // The better documents stand at places 1 and 3, so neither index order nor its reverse gives the
  // expected ranking. A weaker one has overlap 91 and weight sum 109, which gives (9100 + 8348)
  // div 2 = 8724.
  writeIndex(base, {weaker, query, weaker, query});
  Candidates candidates = walk(base, query);
  ASSERT_EQ(candidates.size(), 4u);
  Ranking ranking;
  rankCandidates(candidates, QueryProfile{&query, 100, 10}, ranking);
  std::vector<uint32_t> offsets;
  std::vector<int32_t> scores;
  for (const auto& [score, hit] : ranking) {
    offsets.push_back(hit->recordOffset);
    scores.push_back(score);
  }
  std::vector<uint32_t> byOffset;
  // Offsets depend on the record sizes, so they are taken from the map. Its ascending order is the
  // order of writing: byOffset[i] belongs to document i.
  for (const auto& [offset, hit] : candidates) byOffset.push_back(offset);
  // Records 1 and 3 equal the query (10,000); 0 and 2 score lower; each pair in index
  // order.
  EXPECT_EQ(offsets, (std::vector<uint32_t>{byOffset[1], byOffset[3], byOffset[0], byOffset[2]}));
  EXPECT_EQ(scores[0], 10000);
  EXPECT_EQ(scores[1], 10000);
  EXPECT_LT(scores[2], 10000);
  EXPECT_EQ(scores[2], scores[3]);
}

TEST(CollectCandidates, DuplicateRecordOffsetKeepsTheFirstHit) {
  IndexScratch scratch;
  const std::string base = scratch.file("db");
  // Two entries naming record offset 77; the second has a different overlap.
  scratch.write("db.idx", le32(1) + le32(77) + le16(0) + le32(1) + le32(77) + le16(0));
  // Against query weight 10 the weights 10 and 4 give overlaps 10 and 4, so the overlap tells
  // which entry was kept.
  scratch.write("db.vec", le32(10) + le32(4));
  const Candidates candidates = walk(base, queryWithSlots(1));
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_EQ(candidates.at(77).overlap, 10);
}

TEST(CollectCandidates, DamagedFilesEndTheWalkOrSkipTheEntry) {
  const std::string good = le32(1) + le32(5) + le16(0);
  const struct {
    const char* name;
    std::string idx;
    std::string vec;
    std::vector<uint32_t> offsets;
  } cases[] = {
      {"entry reaching past the end ends the walk", good + le32(3) + le32(9) + le16(0),
       le32(10) + le32(10) + le32(10) + le32(10), {5}},
      {"entry with a negative count ends the walk", good + le32(-1) + le32(9),
       le32(10), {5}},
      {"header cut short ends the walk", good + le32(1) + le16(9), le32(10) + le32(10), {5}},
      {"weights missing from .vec: entry not examined", good + le32(1) + le32(9) + le16(0),
       le32(10) + std::string(2, '\0'), {5}},
      {"slot number beyond the vector matches nothing", le32(2) + le32(6) + le16(0) +
                                                             le16(65535),
       le32(10) + le32(10), {6}},
      {"no .vec file: no candidates", good, "", {}},
  };
  // Where damage follows an intact entry, that entry must still be found. The row with slot 65535
  // passes on slot 0 alone: shared is 1, so the filters give 10 div 1 = 10 and 1 div 1 = 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IndexScratch scratch;
    scratch.write("db.idx", c.idx);
    if (!c.vec.empty()) scratch.write("db.vec", c.vec);
    const Candidates candidates = walk(scratch.file("db"), queryWithSlots(1));
    std::vector<uint32_t> offsets;
    for (const auto& [offset, hit] : candidates) offsets.push_back(offset);
    EXPECT_EQ(offsets, c.offsets);
  }
}

TEST(LoadSlotListsFile, MissingOrEmptyFileGivesEmptyListsAndOddByteIsIgnored) {
  IndexScratch scratch;
  // The lists start filled, so an empty result shows that the load cleared them rather than left
  // them alone.
  SlotLists lists{1, 2, 3};
  loadSlotListsFile(scratch.file("none.idx"), lists);
  EXPECT_TRUE(lists.empty());
  lists = {1, 2, 3};
  loadSlotListsFile(scratch.write("empty.idx", ""), lists);
  EXPECT_TRUE(lists.empty());
  // The first two bytes form one unit, low byte first: 1 + 2 x 256 = 0x0201. The third has no
  // partner and is dropped.
  loadSlotListsFile(scratch.write("odd.idx", std::string("\x01\x02\x03", 3)), lists);
  EXPECT_EQ(lists, (SlotLists{0x0201}));
}

}  // namespace
}  // namespace tessaly
