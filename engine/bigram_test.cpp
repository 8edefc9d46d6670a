// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the byte classes, the pair-to-slot rule, pair counting and normalization.
#include "engine/bigram.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

#include "engine/testsupport/vectorsupport.h"

namespace tessaly {
namespace {

using testing::makeDocument;
using testing::nonZeroSlots;
using testing::sentencesOf;
using testing::weightSum;

struct ClassCase {
  unsigned char byte;
  int expected;
};

TEST(SymbolClass, MapsLatin1Letters) {
  const ClassCase cases[] = {
      {'A', 0},   {'a', 0},   {'Z', 25},  {'z', 25},  {'@', -1},  {'[', -1},
      {'`', -1},  {'{', -1},  {' ', -1},  {'0', -1},  {'9', -1},  {'\t', -1},
      {0x00, -1}, {0x80, -1}, {0xA0, -1}, {0xBF, -1}, {0xC0, 26}, {0xE0, 26},
      {0xC4, 30}, {0xE4, 30}, {0xD6, 48}, {0xF6, 48}, {0xD7, -1}, {0xD8, -1},
      {0xF7, -1}, {0xF8, -1}, {0xD9, 49}, {0xF9, 49}, {0xDD, 53}, {0xFD, 53},
      {0xDE, -1}, {0xDF, 54}, {0xFE, 55}, {0xFF, 56},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(symbolClass(c.byte), c.expected) << "byte 0x" << std::hex << int(c.byte);
  }
}

TEST(SymbolClass, EveryClassIsUsedAndOnlyLettersHaveOne) {
  std::map<int, int> bytesPerClass;
  for (int byte = 0; byte < 256; ++byte) {
    int k = symbolClass(static_cast<unsigned char>(byte));
    if (k >= 0) ++bytesPerClass[k];
  }
  ASSERT_EQ(bytesPerClass.size(), 57u);
  for (const auto& [k, count] : bytesPerClass) {
    // Upper and lower case share a class; ß, þ and ÿ have no capital with a class.
    EXPECT_EQ(count, k >= 54 ? 1 : 2) << "class " << k;
  }
}

struct SlotCase {
  const char* pair;  // two bytes
  int expected;
};

TEST(BigramSlot, FollowsTheRulesInOrder) {
  const SlotCase cases[] = {
      {"Aa", 0},          {"aA", 0},          {"ab", 1},       {"cd", 117},
      {"yy", 1392},       {"zz", 1450},       {"\xC4\xE4", 1740}, {"\xFE" "a", 3135},
      {"\xFF\xFF", 3248}, {"a ", 3249},       {" a", 3249},    {"\xE4 ", 3249},
      {"  ", 3249},       {"12", 3249},       {"1 ", 3249},    {" 1", 3249},
      {"a1", 3250},       {"1a", 3250},       {"a.", 3250},    {".a", 3250},
      {"!!", 3250},       {". ", 3250},       {" .", 3250},    {"\ta", 3250},
      {"a\n", 3250},      {"\t\t", 3250},     {"\xDE" "a", 3250}, {" \xD8", 3250},
      {"\xA0" "a", 3250}, {"1.", 3250},
  };
  for (const auto& c : cases) {
    auto c1 = static_cast<unsigned char>(c.pair[0]);
    auto c2 = static_cast<unsigned char>(c.pair[1]);
    EXPECT_EQ(bigramSlot(c1, c2), c.expected) << "pair «" << c.pair << "»";
  }
}

TEST(BigramSlot, ZeroByteIsAnOtherPair) {
  EXPECT_EQ(bigramSlot(0, 'a'), kOtherPair);
  EXPECT_EQ(bigramSlot('a', 0), kOtherPair);
}

struct CountCase {
  std::string text;
  std::map<int, int32_t> counts;  // the only non-zero slots
};

TEST(CountBigrams, CountsOneSentence) {
  const CountCase cases[] = {
      {"Aa", {{0, 1}}},
      {"aA", {{0, 1}}},
      {"ab cd", {{1, 1}, {117, 1}}},
      {"a1", {{1392, 1}}},
      {"1a", {{1392, 1}}},
      {"a.", {{1392, 1}}},
      {".a", {{1392, 1}}},
      {"!!", {{1392, 1}}},
      {"yy.", {{1392, 2}}},
      {"12", {}},
      {"1 ", {}},
      {" 1", {}},
      {"  ", {}},
      {"\xC4\xE4", {{1740, 1}}},
      {"a", {}},
      {"", {}},
      {"abc", {{1, 1}, {59, 1}}},
      {"\xFF\xFF\xFF", {}},
      {"aaaa", {{0, 3}}},
  };
  for (const auto& c : cases) {
    auto document = makeDocument({c.text});
    countBigrams(*document);
    const BigramVector& sentence = document->firstSentence->vector;
    for (int slot = 0; slot < kBigramSlots; ++slot) {
      auto it = c.counts.find(slot);
      int32_t expected = it == c.counts.end() ? 0 : it->second;
      EXPECT_EQ(sentence[slot], expected) << "«" << c.text << "» slot " << slot;
    }
    EXPECT_EQ(document->vector, sentence) << "«" << c.text << "»";
  }
}

TEST(CountBigrams, DocumentIsTheSumOfItsSentencesWithoutCrossingBoundaries) {
  auto document = makeDocument({"ab", "cd", "x", "", "ab."});
  countBigrams(*document);
  auto sentences = sentencesOf(*document);
  EXPECT_EQ(document->vector[1], 2);      // «ab» twice
  EXPECT_EQ(document->vector[117], 1);    // «cd»
  EXPECT_EQ(document->vector[59], 0);     // «bc» would cross a boundary
  EXPECT_EQ(document->vector[1392], 1);   // «b.»
  EXPECT_EQ(weightSum(document->vector), 4);
  EXPECT_EQ(weightSum(sentences[2]->vector), 0);
  EXPECT_EQ(weightSum(sentences[3]->vector), 0);
  EXPECT_EQ(sentences[4]->vector[1392], 1);
}

TEST(NormalizeVectors, ScalesEachVectorByItsOwnSum) {
  auto document = makeDocument({"abab", std::string(30, 'a')});
  countBigrams(*document);
  normalizeVectors(*document);
  auto sentences = sentencesOf(*document);
  // «abab»: «ab» 2, «ba» 1, factor 1,000,000 / 3.
  EXPECT_EQ(sentences[0]->vector[1], 666666);
  EXPECT_EQ(sentences[0]->vector[57], 333333);
  // 29 × (1,000,000 / 29) is 999999.9999999999 in double: the factor is formed first,
  // so the single weight is 999,999, not 1,000,000.
  EXPECT_EQ(sentences[1]->vector[0], 999999);
  // Document: «aa» 29 + 0, «ab» 2, «ba» 1; sum 32, factor 31250 exactly.
  EXPECT_EQ(document->vector[0], 906250);
  EXPECT_EQ(document->vector[1], 62500);
  EXPECT_EQ(document->vector[57], 31250);
}

TEST(NormalizeVectors, SumOfLargeWeightsIsExact) {
  // 3249 × (2^31 - 1) needs 43 bits; each weight becomes 1,000,000 / 3249 = 307.8.
  DocumentRecord document;
  document.vector.fill(std::numeric_limits<int32_t>::max());
  normalizeVectors(document);
  EXPECT_EQ(document.vector[0], 307);
  EXPECT_EQ(document.vector[kBigramSlots - 1], 307);
}

TEST(NormalizeVectors, SumsEndJustBelowOneMillion) {
  auto document = makeDocument({"Die Katze schläft auf dem warmen Ofen.",
                                "The quick brown fox jumps over the lazy dog!",
                                "Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich."});
  countBigrams(*document);
  normalizeVectors(*document);
  auto check = [](const BigramVector& vector, const char* what) {
    int64_t sum = weightSum(vector);
    EXPECT_LE(sum, kWeightScale) << what;
    // Each weight loses less than 1 to truncation.
    EXPECT_GT(sum, kWeightScale - nonZeroSlots(vector)) << what;
  };
  check(document->vector, "document");
  for (SentenceRecord* sentence : sentencesOf(*document)) check(sentence->vector, "sentence");
}

TEST(NormalizeVectors, NegativeWeightsScaleWithTheSignedSumAndStayInRange) {
  // Counting never stores negative weights, but the scaling must stay defined for them.
  DocumentRecord document;
  document.vector[0] = 5;
  document.vector[1] = -2;  // sum 3
  auto& sentence = testing::appendSentence(document, "x");
  sentence.vector[0] = std::numeric_limits<int32_t>::max();
  sentence.vector[1] = -(std::numeric_limits<int32_t>::max() - 1);  // sum 1
  auto& negative = testing::appendSentence(document, "y");
  negative.vector[0] = -4;  // sum below 0: unchanged
  // Sum 2^31 - 2, formed from weights whose partial sums leave the int32 range.
  auto& wide = testing::appendSentence(document, "z");
  wide.vector[0] = std::numeric_limits<int32_t>::max();
  wide.vector[1] = std::numeric_limits<int32_t>::max();
  wide.vector[2] = std::numeric_limits<int32_t>::min();
  normalizeVectors(document);
  EXPECT_EQ(wide.vector[0], 1000000);
  EXPECT_EQ(wide.vector[2], -1000000);
  EXPECT_EQ(document.vector[0], 1666666);
  EXPECT_EQ(document.vector[1], -666666);
  EXPECT_EQ(sentence.vector[0], std::numeric_limits<int32_t>::max());
  EXPECT_EQ(sentence.vector[1], std::numeric_limits<int32_t>::min());
  EXPECT_EQ(negative.vector[0], -4);
}

TEST(NormalizeVectors, AllZeroVectorsStayZero) {
  auto document = makeDocument({"12 34 56", "7", "  99  "});
  countBigrams(*document);
  normalizeVectors(*document);
  EXPECT_EQ(nonZeroSlots(document->vector), 0);
  for (SentenceRecord* sentence : sentencesOf(*document)) {
    EXPECT_EQ(nonZeroSlots(sentence->vector), 0);
  }
}

}  // namespace
}  // namespace tessaly
