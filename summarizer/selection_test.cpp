// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of summary sentence selection: the near-duplicate walks, junk exclusion, first
// choice and fill-up.
#include "summarizer/selection.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/bigram.h"
#include "engine/profile.h"
#include "engine/scoring.h"
#include "summarizer/summaryconstants.h"
#include "summarizer/testsupport/summarysupport.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

using testing::makeDocument;
using testing::SentencePlan;
using testing::sentencesOf;

TEST(SparseProfileMatch, EqualsProfileMatchOnRandomAndEdgeVectors) {
  std::mt19937 random(17);
  std::uniform_int_distribution<int> weight(-2000, 1000000);
  std::bernoulli_distribution used(0.05);
  for (int round = 0; round < 200; ++round) {
    BigramVector vector{};
    BigramVector profile{};
    for (int slot = 0; slot < kBigramSlots; ++slot) {
      if (used(random)) vector[slot] = weight(random);
      if (used(random)) profile[slot] = weight(random);
    }
    if (round == 0) profile.fill(0);  // no weight at all: the 1,000,000 divisor
    if (round == 1) profile = vector;
    ASSERT_EQ(sparseProfileMatch(vector, profile, nonZeroSlots(profile)),
              profileMatch(vector, profile))
        << "round " << round;
  }
}

// Builds sentences from labels: 'A' and 'B' are two unrelated vectors; every text has
// the same length, so the current sentence always serves as the profile.
std::unique_ptr<DocumentRecord> labelledDocument(const std::string& labels) {
  std::vector<SentencePlan> plans;
  for (char label : labels) {
    plans.push_back({"same length text", 0, {{label == 'A' ? 10 : 20, 5000}}});
  }
  return makeDocument(plans);
}

std::string redundantFlags(DocumentRecord& document) {
  std::string flags;
  for (SentenceRecord* sentence : sentencesOf(document)) flags += sentence->redundant ? 'R' : '.';
  return flags;
}

TEST(MarkRedundantSentences, MarksFollowersAndLongRunsInDocumentOrder) {
  struct Case {
    const char* labels;
    const char* expected;
  };
  const Case cases[] = {
      {"", ""},
      {"A", "."},
      {"AB", ".."},
      {"AA", ".R"},          // the later of two identical sentences
      {"AAB", ".R."},
      {"ABA", "..."},        // only successors up to the first mismatch are compared
      {"AAAA", ".RRR"},      // a run of three partners leaves the current one alone
      {"AAAAA", "RRRRR"},    // the fourth partner marks the current sentence too
      {"BAAAAAB", ".RRRRR."},
  };
  for (const Case& c : cases) {
    auto document = labelledDocument(c.labels);
    markRedundantSentences(*document, sentenceSlots(*document));
    EXPECT_EQ(redundantFlags(*document), c.expected) << c.labels;
  }
}

TEST(MarkRedundantSentences, ClearsEarlierFlags) {
  auto document = labelledDocument("AB");
  for (SentenceRecord* sentence : sentencesOf(*document)) sentence->redundant = 1;
  markRedundantSentences(*document, sentenceSlots(*document));
  EXPECT_EQ(redundantFlags(*document), "..");
}

TEST(NearDuplicateMarks, ComparesTheShorterTextAgainstTheLonger) {
  // narrow covers all of wide's slot 1 but wide has a second slot: narrow against wide
  // matches half, wide against narrow matches fully.
  const std::vector<std::pair<int, int32_t>> narrow = {{1, 100}};
  const std::vector<std::pair<int, int32_t>> wide = {{1, 100}, {2, 100}};
  struct Case {
    SentencePlan current;
    SentencePlan partner;
    bool partnerMarked;
  };
  const Case cases[] = {
      // The longer text is the profile: narrow longer, so wide is measured against it.
      {{"a long sentence", 0, narrow}, {"short", 0, wide}, true},
      {{"short", 0, wide}, {"a long sentence", 0, narrow}, true},
      {{"short", 0, narrow}, {"a long sentence", 0, wide}, false},
      // Equal lengths: the current sentence counts as the longer one.
      {{"equal", 0, narrow}, {"EQUAL", 0, wide}, true},
      {{"equal", 0, wide}, {"EQUAL", 0, narrow}, false},
      // The threshold is strict: 800,000 is not a near-duplicate, 800,001 is.
      {{"equal", 0, {{0, 1000000}}}, {"EQUAL", 0, {{0, 800000}}}, false},
      {{"equal", 0, {{0, 1000000}}}, {"EQUAL", 0, {{0, 800001}}}, true},
  };
  for (const Case& c : cases) {
    auto document = makeDocument({c.current, c.partner});
    const std::vector<SentenceRecord*> sentences = sentencesOf(*document);
    const std::vector<bool> marks =
        nearDuplicateMarks({sentences[0], sentences[1]}, sentenceSlots(*document));
    EXPECT_FALSE(marks[0]);
    EXPECT_EQ(marks[1], c.partnerMarked)
        << c.current.text << " / " << c.partner.text << " " << c.partner.weights[0].second;
  }
}

std::string excludedFlags(const DocumentRecord& document) {
  std::string flags;
  for (const RankedNode& node : document.sortedSentences) flags += node.excluded ? 'X' : '.';
  return flags;
}

TEST(ExcludeRankedSentences, ExcludesRedundantJunkAndRankNeighbours) {
  auto document = makeDocument({
      {"junk at the limit", 10, {{kOtherPairSlot, kJunkThreshold}, {3, 1}}},
      {"junk over the limit", 20, {{kOtherPairSlot, kJunkThreshold + 1}, {4, 1}}},
      {"marked redundant", 30, {{5, 1}}},
      {"twin one", 40, {{6, 7}}},
      {"something else", 50, {{7, 7}}},
      {"twin two", 41, {{6, 7}}},  // a near-duplicate of "twin one" only in rank order
  });
  sentencesOf(*document)[2]->redundant = 1;
  rankSentences(*document);
  excludeRankedSentences(*document, sentenceSlots(*document));
  // Rank order: 10, 20, 30, 40, 41, 50.
  EXPECT_EQ(excludedFlags(*document), ".XX.X.");
}

TEST(ExcludeRankedSentences, FlagsJunkInRealDigitAndTableLines) {
  testing::ScratchFolder folder("junk");
  const std::string path = folder.write(
      "junk.txt",
      "Die Sitzung des Ausschusses hat heute die neuen Regeln beschlossen.\n\n"
      "Tab: 12-34/56-78/90-12/34-56/78-90/12-34/56-78/90-12/34-56\n\n"
      "Die Mitglieder wollen die Regeln im kommenden Jahr erneut pruefen.\n");
  DocumentRecord document(path);
  ASSERT_EQ(textExtract(document, "", "", ExtensionTable::Summarizer), 1);
  ASSERT_EQ(document.sentenceCount, 3);
  countBigrams(document);
  normalizeVectors(document);
  subtractProfile(document, builtinPrimaryProfile());
  scoreSentences(document, document);
  rankSentences(document);
  excludeRankedSentences(document, sentenceSlots(document));
  for (const RankedNode& node : document.sortedSentences) {
    const bool table = node.sentence->text.rfind("Tab:", 0) == 0;
    EXPECT_EQ(node.excluded, table ? 1 : 0) << node.sentence->text;
    EXPECT_EQ(node.sentence->vector[kOtherPairSlot] > kJunkThreshold, table);
  }
}

std::string chosenFlags(DocumentRecord& document) {
  std::string flags;
  for (SentenceRecord* sentence : sentencesOf(document)) flags += sentence->chosen ? 'C' : '.';
  return flags;
}

TEST(ChooseSentences, FirstChoiceThenFillUp) {
  const std::string tooLong(kLongestSentence + 1, 'x');
  const std::string longest(kLongestSentence, 'x');
  struct Case {
    const char* name;
    std::vector<SentencePlan> sentences;  // scores ascending
    std::string excluded;                 // 'X' per ranked node
    int quota;
    const char* expectedChosen;
    int expectedCount;
  };
  const Case cases[] = {
      // Equal scores rank the later sentence first: b, a, c, d.
      {"best distinct scores first", {{"a", 5}, {"b", 5}, {"c", 7}, {"d", 9}}, "....", 2, ".CC.", 2},
      {"fill-up takes equal scores", {{"a", 5}, {"b", 5}, {"c", 7}}, "...", 3, "CCC", 3},
      {"excluded only in the fill-up", {{"a", 5}, {"b", 6}, {"c", 7}}, "X..", 2, ".CC", 2},
      {"excluded taken when short", {{"a", 5}, {"b", 6}}, "X.", 2, "CC", 2},
      {"too long never", {{tooLong, 5}, {longest, 6}}, "..", 2, ".C", 1},
      {"score 0 first node waits", {{"a", 0}, {"b", 6}}, "..", 1, ".C", 1},
      {"quota larger than document", {{"a", 1}}, ".", 1000, "C", 1},
  };
  for (const Case& c : cases) {
    auto document = makeDocument(c.sentences);
    rankSentences(*document);
    for (std::size_t i = 0; i < c.excluded.size(); ++i) {
      document->sortedSentences[i].excluded = c.excluded[i] == 'X';
    }
    EXPECT_EQ(chooseSentences(*document, c.quota), c.expectedCount) << c.name;
    EXPECT_EQ(chosenFlags(*document), c.expectedChosen) << c.name;
  }
}

TEST(SelectSummarySentences, QuotaZeroOrNegativeChoosesNothing) {
  for (int quota : {0, -1, -2147483647 - 1}) {
    auto document = labelledDocument("AAB");
    rankSentences(*document);
    selectSummarySentences(*document, quota);
    EXPECT_EQ(chosenFlags(*document), "...");
    EXPECT_EQ(redundantFlags(*document), "...");  // no step of the selection ran
  }
}

TEST(SelectSummarySentences, PrefersDistinctSentencesOverARedundantRun) {
  // Five identical sentences ranked best, two different ones after them.
  auto document = makeDocument({
      {"same", 10, {{1, 50}}}, {"same", 10, {{1, 50}}}, {"same", 10, {{1, 50}}},
      {"same", 10, {{1, 50}}}, {"same", 10, {{1, 50}}}, {"other", 20, {{2, 50}}},
      {"third", 30, {{3, 50}}},
  });
  rankSentences(*document);
  selectSummarySentences(*document, 2);
  EXPECT_EQ(redundantFlags(*document), "RRRRR..");
  EXPECT_EQ(chosenFlags(*document), ".....CC");
}

}  // namespace
}  // namespace tessaly
