// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of scoreDocument and chooseSummary against summarizeDocument's own text on real
// documents: the same sentences in both orders, reselection, title, language, failures.
#include "summarizer/summarychoice.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "summarizer/summarize.h"
#include "summarizer/testsupport/summarysupport.h"

namespace tessaly {
namespace {

using testing::ScratchFolder;

// Checks the list made by chooseSummary against the text summarizeDocument writes for the same
// document and count, so the two ways to a summary cannot drift apart. For this, joined turns a
// list into text with the program's separator, and programText runs the program without limits or
// percentage lines. Further tests cover what scoreDocument leaves in its result, which
// chooseSummary builds on: callers must check ok() before choosing.
constexpr const char* kNoFolder = "/nonexistent-tessaly-folder/";

std::string testdata(const std::string& name) {
  return std::string(TESSALY_SOURCE_DIR) + "/summarizer/testdata/" + name;
}
std::string sampleDocument(const std::string& name) {
  return std::string(TESSALY_SOURCE_DIR) + "/samples/docs/" + name;
}

// summarizeDocument's quiet text for a sentence count, without any similarity limit.
std::string programText(const std::string& document, int count, short documentOrder) {
  // Mode 0 makes count a number of sentences. INT_MIN for both limits keeps any sentence from
  // being rejected by similarity, which matches chooseSummary, as it applies no limits.
  std::vector<char> out(64000, '\0');
  const int result = summarizeDocument(kNoFolder, document, "", "", out.data(), 64000, 0, count,
                                       INT_MIN, INT_MIN, documentOrder, 1);
  EXPECT_EQ(result, 0) << document;
  return out.data();
}

// Puts the separator before every sentence but the first, so the text ends without one, just as
// the program removes its last separator.
std::string joined(const std::vector<SummarySentence>& sentences) {
  std::string text;
  for (const SummarySentence& sentence : sentences) {
    if (!text.empty()) text += "\n\n";
    text += sentence.text;
  }
  return text;
}

// A document and quota to compare, plus the one sentence on which the list and the program's
// document order are expected to differ.
struct ChoiceCase {
  const char* document;
  int count;
  const char* repeat;  // a sentence the program's document order writes twice, or nullptr
};

// The count of 100 is meant to exceed what the garden page offers, so the fill-up also takes a
// repeated sentence. The list drops that repeat, while the program's document order writes it
// twice.
const ChoiceCase kChoiceCases[] = {
    {"summarizer/testdata/en_library.txt", 1, nullptr},
    {"summarizer/testdata/en_library.txt", 3, nullptr},
    {"summarizer/testdata/de_bahnreise.txt", 2, nullptr},
    {"summarizer/testdata/de_wetter.xml", 4, nullptr},
    {"summarizer/testdata/en_garden.htm", 3, nullptr},
    {"summarizer/testdata/en_garden.htm", 100,
     "Water the young plants in the morning, not in the heat of the afternoon."},
    {"samples/docs/de/fahrradreparatur.txt", 5, nullptr},
    {"samples/docs/en/club-newsletter.htm", 6, nullptr},
};

// text without the first "\n\n"-separated copy of sentence.
std::string withoutOneCopy(std::string text, const std::string& sentence) {
  // The separator is part of the search, so a copy at the very end is not matched. Removing "B"
  // from "A\n\nB\n\nC\n\nB" finds "B\n\n" at 3, erases three characters and leaves "A\n\nC\n\nB".
  // Without a match the text comes back unchanged.
  const std::size_t at = text.find(sentence + "\n\n");
  if (at != std::string::npos) text.erase(at, sentence.size() + 2);
  return text;
}

TEST(ChooseSummary, GivesTheSentencesOfTheProgramTextInBothOrders) {
  for (const ChoiceCase& c : kChoiceCases) {
    SCOPED_TRACE(std::string(c.document) + " n" + std::to_string(c.count));
    const std::string path = std::string(TESSALY_SOURCE_DIR) + "/" + c.document;
    ScoredDocument scored = scoreDocument(kNoFolder, path, "", "");
    ASSERT_TRUE(scored.ok());
    const std::vector<SummarySentence> bestFirst = chooseSummary(scored, c.count);
    ASSERT_FALSE(bestFirst.empty());
    // Fewer than count is allowed, because repeats and overlong sentences are dropped after the
    // selection and are not replaced.
    EXPECT_LE(bestFirst.size(), std::size_t(c.count));
    EXPECT_EQ(joined(bestFirst), programText(path, c.count, 0));
    const std::string documentOrderText = programText(path, c.count, 1);
    if (c.repeat == nullptr) {
      EXPECT_EQ(joined(inDocumentOrder(bestFirst)), documentOrderText);
    } else {
      EXPECT_NE(joined(inDocumentOrder(bestFirst)), documentOrderText);
      EXPECT_EQ(joined(inDocumentOrder(bestFirst)), withoutOneCopy(documentOrderText, c.repeat));
    }

    // Without a reference the best sentence is 100 % and the others follow it down.
    EXPECT_EQ(bestFirst.front().similarity, 100);
    for (std::size_t i = 1; i < bestFirst.size(); ++i) {
      EXPECT_LE(bestFirst[i].similarity, bestFirst[i - 1].similarity);
      EXPECT_GE(bestFirst[i].similarity, 0);
    }
    const std::vector<SummarySentence> ordered = inDocumentOrder(bestFirst);
    for (std::size_t i = 1; i < ordered.size(); ++i) {
      // Strictly less, not less or equal: two entries with one position would mean that the same
      // sentence was listed twice.
      EXPECT_LT(ordered[i - 1].position, ordered[i].position);
    }
  }
}

// The chosen flags live in the scored record and survive a call. If chooseSummary did not clear
// them, the quota of 3 after one of 1000 would return the larger set again.
TEST(ChooseSummary, ASmallerQuotaAfterALargerOneChoosesAsIfFresh) {
  const std::string path = sampleDocument("en/bicycle-repair.txt");
  ScoredDocument reused = scoreDocument(kNoFolder, path, "", "");
  ScoredDocument fresh = scoreDocument(kNoFolder, path, "", "");
  ASSERT_TRUE(reused.ok() && fresh.ok());
  const std::size_t all = chooseSummary(reused, 1000).size();
  EXPECT_GT(all, 4u);
  const std::vector<SummarySentence> again = chooseSummary(reused, 3);
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(joined(again), joined(chooseSummary(fresh, 3)));
  // Quota 0 returns early, but only after the flags have been cleared, so the large quota that
  // follows starts from a clean record and must reach the same size as before.
  EXPECT_TRUE(chooseSummary(reused, 0).empty());
  EXPECT_EQ(chooseSummary(reused, 1000).size(), all);
}

TEST(ScoreDocument, SetsTitleLanguageAndSentenceCount) {
  struct Case {
    std::string path;
    const char* title;  // nullptr: no title
    int32_t language;
    // 0 means that the count is not checked for this row.
    int32_t sentences;
  };
  // The German samples expect language 0 and the English ones 1. Titles are compared as ISO-8859-1
  // bytes, hence the \xFC; the escape ends there because the following n is not a hexadecimal
  // digit.
  const Case cases[] = {
      {testdata("en_garden.htm"), "Planting a small vegetable garden", 1, 0},
      {testdata("en_library.txt"), nullptr, 1, 7},
      {testdata("de_bahnreise.txt"), nullptr, 0, 0},
      {sampleDocument("de/vereinsnachrichten.htm"),
       "Vereinsnachrichten TSV Gr\xFCnwiesen - Herbstausgabe", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ScoredDocument scored = scoreDocument(kNoFolder, c.path, "", "");
    ASSERT_TRUE(scored.ok());
    EXPECT_EQ(scored.reference, nullptr);
    EXPECT_EQ(&scored.scoringReference(), scored.document.get());
    if (c.title == nullptr) {
      EXPECT_FALSE(scored.document->title.has_value());
    } else {
      EXPECT_EQ(scored.document->title.value_or("(none)"), c.title);
    }
    EXPECT_EQ(scored.document->language, c.language);
    if (c.sentences > 0) {
      EXPECT_EQ(scored.document->sentenceCount, c.sentences);
    }
    // Every sentence must have its place in the ranking: chooseSummary collects its result by
    // walking sortedSentences, so a sentence missing there could never be listed.
    EXPECT_EQ(scored.document->sortedSentences.size(),
              std::size_t(scored.document->sentenceCount));
  }
}

TEST(ScoreDocument, NamesEachFailureAndKeepsNoRecord) {
  ScratchFolder folder("scorefailures");
  const std::string good = testdata("en_library.txt");
  const std::string empty = folder.write("empty.txt", "");
  const std::string blank = folder.write("blank.txt", " \n\t\n  \n");
  const std::string missing = folder / "missing.txt";
  struct Case {
    std::string document;
    std::string reference;
    ScoringFailure failure;
  };
  // A folder given as the document counts as not found, whereas an empty or blank file exists but
  // yields no sentences and so ends as kNotCreated, on the document side as well as for an empty
  // reference.
  const Case cases[] = {
      {missing, "", ScoringFailure::kDocumentNotFound},
      {folder.path().string(), "", ScoringFailure::kDocumentNotFound},
      {good, missing, ScoringFailure::kReferenceNotFound},
      {empty, "", ScoringFailure::kNotCreated},
      {blank, "", ScoringFailure::kNotCreated},
      {good, empty, ScoringFailure::kNotCreated},
      {good, testdata("en_reference.txt"), ScoringFailure::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document + " / " + c.reference);
    ScoredDocument scored = scoreDocument(kNoFolder, c.document, "", c.reference);
    EXPECT_EQ(scored.failure, c.failure);
    EXPECT_EQ(scored.document != nullptr, c.failure == ScoringFailure::kNone);
    // This holds for the successful row only because that row names a reference; without one,
    // reference stays null on success too.
    EXPECT_EQ(scored.reference != nullptr, c.failure == ScoringFailure::kNone);
  }
}

// With a separate reference, percentages are measured on the reference's levelScore and minScore,
// so the best sentence need not be 100 %. The test therefore compares with the program's own lines
// rather than fixed numbers.
TEST(ChooseSummary, MeasuresSimilarityAgainstASeparateReference) {
  ScoredDocument scored =
      scoreDocument(kNoFolder, testdata("en_library.txt"), "", testdata("en_reference.txt"));
  ASSERT_TRUE(scored.ok());
  ASSERT_NE(scored.reference, nullptr);
  EXPECT_EQ(&scored.scoringReference(), scored.reference.get());
  const std::vector<SummarySentence> bestFirst = chooseSummary(scored, 3);
  ASSERT_EQ(bestFirst.size(), 3u);
  // The program's percentage lines (not quiet, no limits) carry the same values.
  std::vector<char> out(64000, '\0');
  ASSERT_EQ(summarizeDocument(kNoFolder, testdata("en_library.txt"), "",
                              testdata("en_reference.txt"), out.data(), 64000, 0, 3, INT_MIN,
                              INT_MIN, 0, 0),
            0);
  const std::string text = out.data();
  // rfind with position 0 can match only at the start, so the text must begin with the best
  // sentence's percentage line.
  EXPECT_EQ(text.rfind(std::to_string(bestFirst.front().similarity) + " %\n", 0), 0u) << text;
  for (const SummarySentence& sentence : bestFirst) {
    EXPECT_NE(text.find(std::to_string(sentence.similarity) + " %\n" + sentence.text),
              std::string::npos)
        << text;
  }
}

}  // namespace
}  // namespace tessaly
