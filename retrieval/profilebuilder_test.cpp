// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the profile builder: counting without pooled pairs, scaling and floor, file
// errors, and the names and ranking of slots.
#include "retrieval/profilebuilder.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/bigram.h"
#include "textextract/readers.h"

namespace tessaly {
namespace {

// Tests that drive the profile builder from sample file to finished weights and compare it with
// the engine's own counting and scaling. The file-based cases read small samples under the source
// tree, while the floor and ranking cases fill counts or weights by hand so that each expected
// number can be worked out on paper.
std::string testdata(const std::string& name) {
  return std::string(TESSALY_SOURCE_DIR) + "/retrieval/testdata/profiles/" + name;
}

TEST(ProfileBuilder, LeavesPooledPairsOutButKeepsRealYy) {
  // «Hallo, Welt! Es ist 12 Uhr.» and «Der Gyyp-Test: yy und yyy.»: 9 pairs next to
  // punctuation are pooled under «yy» by countBigrams, 4 pairs are real «yy».
  DocumentRecord document(testdata("punctuation.txt"));
  // Must come first: the pair counts are taken from the sentences this call fills.
  ASSERT_EQ(readPlainSentences(document), 1);
  ProfileCounts counts;
  addDocumentCounts(document, counts);
  // 9 pooled pairs plus the 4 real ones; only the profile counts leave the pooled ones out.
  EXPECT_EQ(document.vector[kOtherPairSlot], 13);  // the document itself as counted
  EXPECT_EQ(counts.counts[kOtherPairSlot], 4);
  EXPECT_EQ(counts.documents, 1);
  int64_t sum = 0;
  for (int64_t count : counts.counts) sum += count;
  EXPECT_EQ(counts.pairs, sum);
}

// The two sides can only agree because this sample has no pooled pairs, which the builder would
// drop and countBigrams would keep.
TEST(ProfileBuilder, WithoutFloorEqualsTheNormalizedDocumentVector) {
  const std::string path = testdata("plain-letters.txt");
  ProfileBuild build = buildProfile({path}, 0, 1);
  ASSERT_TRUE(build.ok) << build.error;
  DocumentRecord document(path);
  ASSERT_EQ(readPlainSentences(document), 1);
  countBigrams(document);
  normalizeVectors(document);
  EXPECT_EQ(build.profile.weights, document.vector);
  EXPECT_EQ(build.profile.languageFlag, 1);
  EXPECT_EQ(build.profile.version, 2);
  // 57 × 57 letter classes.
  EXPECT_EQ(build.profile.dimension, 3249);
}

TEST(ProfileBuilder, SumsSeveralFilesBeforeScaling) {
  // A path given twice counts twice. Every count and the sum double, so the scale factor halves
  // and the weights come out the same.
  ProfileBuild twice = buildProfile({testdata("plain-letters.txt"), testdata("plain-letters.txt")}, 0, 0);
  ProfileBuild once = buildProfile({testdata("plain-letters.txt")}, 0, 0);
  ASSERT_TRUE(twice.ok && once.ok);
  EXPECT_EQ(twice.profile.weights, once.profile.weights);
  ProfileBuild both = buildProfile({testdata("plain-letters.txt"), testdata("punctuation.txt")}, 0, 0);
  ASSERT_TRUE(both.ok);
  EXPECT_NE(both.profile.weights, once.profile.weights);
}

TEST(ProfileBuilder, FloorDropsSmallWeightsAndRescales) {
  ProfileCounts counts;
  counts.counts[0] = 6;
  counts.counts[1] = 3;
  counts.counts[2] = 1;
  // Set by hand because addDocumentCounts is bypassed; keep it equal to the sum of the counts
  // above.
  counts.pairs = 10;
  // 600,000 / 300,000 / 100,000; the floor removes the last, then × 1,000,000 / 900,000.
  BigramVector weights = profileWeights(counts, 200000);
  // 600,000 × 10 / 9 = 666,666.67, truncated, so the weights may add up to slightly less than
  // 1,000,000.
  EXPECT_EQ(weights[0], 666666);
  EXPECT_EQ(weights[1], 333333);
  EXPECT_EQ(weights[2], 0);
  weights = profileWeights(counts, 100000);  // equal to the floor stays
  EXPECT_EQ(weights[2], 100000);
  EXPECT_EQ(profileWeights(ProfileCounts{}, 30), BigramVector{});
}

struct FailureCase {
  const char* name;
  std::vector<std::string> paths;
  // Matched as a substring, so the rest of the message may change freely.
  const char* errorPart;
};

TEST(ProfileBuilder, ReportsUnusableSamples) {
  // One readable sample does not make up for a missing one, and a file that opens but yields no
  // countable pair fails too.
  const FailureCase cases[] = {
      {"no files", {}, "no sample files"},
      {"missing file", {testdata("plain-letters.txt"), testdata("missing.txt")}, "missing.txt"},
      {"digits only", {testdata("digits.txt")}, "no letter pairs"},
  };
  for (const auto& c : cases) {
    ProfileBuild build = buildProfile(c.paths, 30, 0);
    EXPECT_FALSE(build.ok) << c.name;
    EXPECT_NE(build.error.find(c.errorPart), std::string::npos) << c.name << ": " << build.error;
  }
}

struct NameCase {
  int slot;
  const char* name;
};

TEST(SlotPairName, NamesBothClasses) {
  // A slot is first class × 57 + second class, so 1740 = 30 × 57 + 30. "\xDF" "a" is split because
  // the hex escape would otherwise take in the a.
  const NameCase cases[] = {
      {0, "aa"},          {4 * 57 + 13, "en"},   {kOtherPairSlot, "yy"},
      {1740, "\xE4\xE4"}, {54 * 57, "\xDF" "a"}, {3248, "\xFF\xFF"},
      {49 * 57 + 53, "\xF9\xFD"}, {55 * 57 + 25, "\xFEz"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(slotPairName(c.slot), c.name) << "slot " << c.slot;
    // Plain char may be signed, which would turn bytes such as 0xE4 negative.
    auto first = static_cast<unsigned char>(c.name[0]);
    auto second = static_cast<unsigned char>(c.name[1]);
    EXPECT_EQ(bigramSlot(first, second), c.slot) << "slot " << c.slot;
  }
}

TEST(LargestWeights, SortsByWeightThenSlotAndSkipsZeros) {
  BigramVector weights{};
  weights[10] = 5;
  weights[3] = 9;
  weights[7] = 5;
  // Negative but not zero, so it is ranked, last: cut off at three, present when ten are asked
  // for.
  weights[99] = -4;
  auto ranked = largestWeights(weights, 3);
  ASSERT_EQ(ranked.size(), 3u);
  EXPECT_EQ(ranked[0].slot, 3);
  EXPECT_EQ(ranked[1].slot, 7);
  EXPECT_EQ(ranked[2].slot, 10);
  EXPECT_EQ(largestWeights(weights, 10).size(), 4u);
}

}  // namespace
}  // namespace tessaly
