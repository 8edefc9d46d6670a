// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the overlap distance, sentence scores with their penalties, the ranked list
// and the quarter threshold.
#include "engine/scoring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bigram.h"
#include "engine/testsupport/vectorsupport.h"

namespace tessaly {
namespace {

using testing::appendSentence;
using testing::makeDocument;
using testing::sentencesOf;

constexpr const char* kLongText = "a sentence with plenty of letters";  // 28 letters

struct Weight {
  int slot;
  int32_t value;
};

BigramVector vectorOf(std::initializer_list<Weight> weights) {
  BigramVector vector{};
  for (const auto& w : weights) vector[w.slot] = w.value;
  return vector;
}

struct OverlapCase {
  const char* name;
  BigramVector record;
  BigramVector reference;
  int32_t distance;
  int32_t weightSum;
};

TEST(VectorOverlapScore, Cases) {
  const OverlapCase cases[] = {
      // 1,000,000 div 300,000 = 3 before the multiplication: 1,000,000 - 3 × 100,000.
      {"division before multiplication", vectorOf({{0, 100000}}),
       vectorOf({{0, 200000}, {1, 100000}}), 700000, 300000},
      {"sum above half a million gives the factor 1", vectorOf({{0, 300000}}),
       vectorOf({{0, 600000}, {1, 400000}}), 700000, 1000000},
      {"identical vectors", vectorOf({{0, 600000}, {1, 400000}}),
       vectorOf({{0, 600000}, {1, 400000}}), 0, 1000000},
      {"all-zero reference", vectorOf({{0, 5}}), vectorOf({}), 1000000, 0},
      {"no shared slot", vectorOf({{2, 500}}), vectorOf({{0, 500}}), 1000000, 500},
      // Overlap 100 + (-max(-100, -50)) = 150; S = 200, factor 5000.
      {"negative weights", vectorOf({{0, 100}, {1, -50}}), vectorOf({{0, 100}, {1, -100}}),
       1000000 - 150 * 5000, 200},
  };
  for (const auto& c : cases) {
    DocumentRecord record;
    DocumentRecord reference;
    record.vector = c.record;
    reference.vector = c.reference;
    vectorOverlapScore(record, reference);
    EXPECT_EQ(record.distance, c.distance) << c.name;
    EXPECT_EQ(reference.weightSum, c.weightSum) << c.name;
  }
}

// Reference for the penalty cases: S = 1,000,000 (factor 1), P = 3. The sentence vector
// shares two slots with an overlap of 500,000, so before penalties its overlap is
// 500,000 × 2 div 3 = 333,333.
const BigramVector kReference = vectorOf({{0, 500000}, {1, 250000}, {2, 250000}});
const BigramVector kSentence = vectorOf({{0, 400000}, {1, 100000}, {7, 300000}});
constexpr int32_t kFullScore = 1000000 - 333333;
constexpr int32_t kHalvedScore = 1000000 - 333333 / 2;

struct PenaltyCase {
  const char* text;
  int32_t score;
};

TEST(ScoreSentences, PenalisesShortSentencesAndMarkedLines) {
  const PenaltyCase cases[] = {
      {"abcdefghijklmn", kHalvedScore},                       // 14 letters
      {"abcdefghijklmno", kFullScore},                        // 15 letters
      {"abcdefg hijklmn \xE4\xF6\xFC\xDF\xC4", kHalvedScore},  // accented letters do not count
      {"1234567890 123456 abc", kHalvedScore},                 // digits do not count
      {"abcdefghijklmno |[|", kFullScore},                     // 3 marks
      {"abcdefghijklmno |[|[", kHalvedScore},                  // 4 marks
      {"abcdefghijklmno [[[[[[", kHalvedScore},
      {"abcdefghijklmn |[|[", kHalvedScore},                   // halved once, not twice
      {"", kHalvedScore},
  };
  DocumentRecord reference;
  reference.vector = kReference;
  for (const auto& c : cases) {
    auto record = makeDocument({c.text});
    record->firstSentence->vector = kSentence;
    scoreSentences(*record, reference);
    EXPECT_EQ(record->firstSentence->score, c.score) << "«" << c.text << "»";
  }
}

TEST(ScoreSentences, SetsWeightSumAndTheLowestAndHighestScore) {
  auto record = makeDocument({kLongText, "short", kLongText});
  auto sentences = sentencesOf(*record);
  sentences[0]->vector = kSentence;                      // 666,667
  sentences[1]->vector = kSentence;                      // halved: 833,334
  sentences[2]->vector = vectorOf({{0, 500000}, {1, 250000}, {2, 250000}});  // identical: 0
  DocumentRecord reference;
  reference.vector = kReference;
  scoreSentences(*record, reference);
  EXPECT_EQ(sentences[0]->score, kFullScore);
  EXPECT_EQ(sentences[1]->score, kHalvedScore);
  EXPECT_EQ(sentences[2]->score, 0);
  EXPECT_EQ(record->weightSum, 1000000);
  EXPECT_EQ(record->minScore, 0);
  EXPECT_EQ(record->levelScore, kHalvedScore);
}

TEST(ScoreSentences, AllZeroReferenceGivesNoOverlap) {
  auto record = makeDocument({kLongText, "x"});
  for (SentenceRecord* sentence : sentencesOf(*record)) sentence->vector = kSentence;
  DocumentRecord reference;
  scoreSentences(*record, reference);
  for (SentenceRecord* sentence : sentencesOf(*record)) EXPECT_EQ(sentence->score, 1000000);
  EXPECT_EQ(record->weightSum, 0);
  EXPECT_EQ(record->minScore, 1000000);
  EXPECT_EQ(record->levelScore, 1000000);
}

TEST(ScoreSentences, SharedSlotProductBeyondInt32IsExact) {
  // 3000 shared slots of weight 333: overlap 999,000 × 3000 shared = 2,997,000,000, which
  // does not fit in int32. Exact: 999,000 × 3000 div 3000 = 999,000; factor 1,000,000 div
  // 999,000 = 1; score 1,000.
  auto record = makeDocument({kLongText});
  DocumentRecord reference;
  for (int slot = 0; slot < 3000; ++slot) {
    reference.vector[slot] = 333;
    record->firstSentence->vector[slot] = 333;
  }
  scoreSentences(*record, reference);
  EXPECT_EQ(record->firstSentence->score, 1000);
  EXPECT_EQ(record->weightSum, 999000);
}

TEST(ScoreSentences, RecordCanBeItsOwnReference) {
  auto record = makeDocument({"Die Katze schläft auf dem warmen Ofen.",
                              "Der Hund schläft auf dem warmen Ofen auch.",
                              "Zahlen: 1, 2, 3."});
  countBigrams(*record);
  normalizeVectors(*record);
  scoreSentences(*record, *record);
  auto sentences = sentencesOf(*record);
  EXPECT_LT(sentences[0]->score, sentences[2]->score);
  EXPECT_LT(sentences[1]->score, sentences[2]->score);
  EXPECT_EQ(record->minScore, std::min(sentences[0]->score, sentences[1]->score));
  EXPECT_EQ(record->levelScore, sentences[2]->score);
  EXPECT_GT(record->weightSum, 999000);
}

std::vector<int> rankedOrder(const DocumentRecord& record, const std::vector<SentenceRecord*>& sentences) {
  std::vector<int> order;
  for (const RankedNode& node : record.sortedSentences) {
    for (std::size_t i = 0; i < sentences.size(); ++i) {
      if (sentences[i] == node.sentence) order.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(node.excluded, 0);
  }
  return order;
}

struct RankCase {
  std::vector<int32_t> scores;  // in text order
  std::vector<int> order;       // sentence positions, best first
};

TEST(RankSentences, AscendingWithLaterSentenceFirstAmongEqualScores) {
  const RankCase cases[] = {
      {{7}, {0}},
      {{5, 3, 5, 1, 3}, {3, 4, 1, 2, 0}},
      {{2, 2, 2}, {2, 1, 0}},
      {{1, 2, 3}, {0, 1, 2}},
      {{3, 2, 1}, {2, 1, 0}},
      {{1000000, 0, 1000000, 0}, {3, 1, 2, 0}},
  };
  for (const auto& c : cases) {
    auto record = makeDocument(std::vector<std::string>(c.scores.size(), kLongText));
    auto sentences = sentencesOf(*record);
    for (std::size_t i = 0; i < sentences.size(); ++i) sentences[i]->score = c.scores[i];
    record->sortedSentences.push_back(RankedNode{1, sentences[0]});  // stale node
    rankSentences(*record);
    EXPECT_EQ(rankedOrder(*record, sentences), c.order);
  }
}

struct QuarterCase {
  int sentences;      // sentenceCount and the number of ranked nodes
  int nodes;
  int32_t expected;   // score of the node it stops at; node i has score 10 × i
};

TEST(QuarterThreshold, StopsAtThreeQuartersOrTheLastNode) {
  const QuarterCase cases[] = {
      {1, 1, 0},     // stays at the first node
      {2, 2, 10},    // n div 4 = 0: walks to the last node
      {4, 4, 30},
      {5, 5, 40},
      {8, 8, 60},    // six steps, the seventh node
      {12, 12, 90},
      {8, 3, 20},    // list shorter than the count: the last node
  };
  for (const auto& c : cases) {
    auto record = makeDocument(std::vector<std::string>(c.nodes, kLongText));
    auto sentences = sentencesOf(*record);
    for (int i = 0; i < c.nodes; ++i) sentences[i]->score = 10 * i;
    rankSentences(*record);
    record->sentenceCount = c.sentences;
    record->levelScore = -1;
    quarterThreshold(*record);
    EXPECT_EQ(record->levelScore, c.expected) << c.sentences << " sentences, " << c.nodes << " nodes";
  }
}

TEST(QuarterThreshold, EmptyListLeavesLevelScore) {
  DocumentRecord record;
  record.levelScore = 1234;
  quarterThreshold(record);
  EXPECT_EQ(record.levelScore, 1234);
}

}  // namespace
}  // namespace tessaly
