// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of summary output: the reserve, the caller's buffer bounds, percentage lines,
// best-first and document order, and the relative similarity arithmetic.
#include "summarizer/summaryoutput.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "engine/scoring.h"
#include "summarizer/summaryconstants.h"
#include "summarizer/testsupport/summarysupport.h"

namespace tessaly {
namespace {

using testing::makeDocument;
using testing::sentencesOf;

constexpr char kGuardByte = 0x5A;
constexpr int kGuardSize = 64;

// A buffer of `size` bytes followed by a guard region that must stay untouched.
struct GuardedBuffer {
  explicit GuardedBuffer(int size) : size(size), bytes(size + kGuardSize, kGuardByte) {}
  char* data() { return bytes.data(); }
  bool guardIntact() const {
    for (int i = size; i < size + kGuardSize; ++i) {
      if (bytes[i] != kGuardByte) return false;
    }
    return true;
  }
  // A terminating zero inside the buffer (only meaningful when size > 0).
  bool terminated() const { return std::memchr(bytes.data(), '\0', size) != nullptr; }
  std::string text() const { return std::string(bytes.data()); }

  int size;
  std::vector<char> bytes;
};

TEST(SummaryWriter, ASentenceReachingTheReserveIsCutAndKeepsItsSeparator) {
  GuardedBuffer buffer(3000);
  SummaryWriter writer(buffer.data(), 3000);
  writer.writeSentence(std::string(3500, 'w'));
  EXPECT_EQ(writer.remaining(), 18);  // the separator used two bytes of the reserve
  EXPECT_EQ(buffer.text(), std::string(2980, 'w') + "\n\n");
  EXPECT_FALSE(writer.hasRoom());
  writer.removeLastSeparator();
  EXPECT_EQ(buffer.text(), std::string(2980, 'w'));
  EXPECT_TRUE(buffer.guardIntact());
}

TEST(SummaryWriter, PercentageLinesAndSeparators) {
  GuardedBuffer buffer(100);
  SummaryWriter writer(buffer.data(), 100);
  writer.writePercentage(87);
  EXPECT_EQ(writer.remaining(), 95);
  writer.writeSentence("ab");
  writer.writePercentage(-1000000);
  writer.writeSentence("cd");
  writer.removeLastSeparator();
  EXPECT_EQ(buffer.text(), "87 %\nab\n\n-1000000 %\ncd");
}

TEST(SummaryWriter, RemovingTheSeparatorOfNothingStaysEmpty) {
  GuardedBuffer buffer(50);
  SummaryWriter writer(buffer.data(), 50);
  writer.removeLastSeparator();
  EXPECT_EQ(buffer.text(), "");
}

TEST(SummaryWriter, NeverWritesPastTheBufferWhateverIsAsked) {
  for (int size : {0, 1, 2, 3, 5, 19, 20, 21, 22, 23, 25, 26, 34, 35, 40, 100}) {
    GuardedBuffer buffer(size);
    SummaryWriter writer(buffer.data(), size);
    // More than any caller would write after the reserve is reached.
    writer.writePercentage(INT_MIN);
    writer.writeSentence(std::string(200, 's'));
    writer.writePercentage(1000000);
    writer.writeSentence("tail");
    writer.removeLastSeparator();
    EXPECT_TRUE(buffer.guardIntact()) << size;
    if (size > 0) {
      EXPECT_TRUE(buffer.terminated()) << size;
    }
    EXPECT_LE(writer.length(), size > 0 ? size - 1 : 0) << size;
  }
}

TEST(RelativeSimilarity, IntegerArithmeticTruncatingTowardZero) {
  struct Case {
    int32_t value, level, best, expected;
  };
  const Case cases[] = {
      {100, 400, 100, 100},      // the best sentence
      {400, 400, 100, 0},        // the level sentence
      {200, 400, 100, 66},       // 66.67 truncated
      {500, 400, 100, -33},      // -33.3 truncated toward zero, not down to -34
      {50, 400, 100, 116},       // better than the best of the reference
      {7, 9, 9, kUndefinedPercentage},  // divisor 0
      // Products beyond 32 bits are computed in 64 and held at the int32 ends.
      {INT32_MAX, INT32_MIN, INT32_MIN + 1, INT32_MAX},
      {INT32_MIN, 0, 1, INT32_MIN},
      {1000000, 0, 1, 100000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(relativeSimilarity(c.value, c.level, c.best), c.expected)
        << c.value << " " << c.level << " " << c.best;
  }
}

// Four sentences scored 100 (best), 200, 200 and 400 (worst); the document is its own
// reference, so the worst score is 0 % and the best 100 %.
std::unique_ptr<DocumentRecord> scoredDocument() {
  auto document = makeDocument({
      {"best sentence", 100, {}},
      {"second sentence", 200, {}},
      {"third sentence", 200, {}},
      {"worst sentence", 400, {}},
  });
  document->minScore = 100;
  document->levelScore = 400;
  document->distance = 0;
  rankSentences(*document);  // best, third, second, worst
  for (SentenceRecord* sentence : sentencesOf(*document)) sentence->chosen = 1;
  return document;
}

TEST(WriteBestFirst, WritesPercentageLinesSentencesAndTrims) {
  struct Case {
    const char* name;
    int quota, similarity, documentSimilarity;
    bool quiet;
    bool expectedWritten;
    const char* expected;
  };
  const Case cases[] = {
      // The equal-scored "second sentence" gets its line but no text; the final trim
      // then cuts into that line.
      {"defaults", 4, 50, 5, false, true, "100 %\nbest sentence\n\n66 %\nthird sentence\n\n66 "},
      {"quiet", 4, 50, 5, true, true, "best sentence\n\nthird sentence"},
      {"similarity 0 reaches the worst", 4, 0, 0, true, true,
       "best sentence\n\nthird sentence\n\nworst sentence"},
      {"quota", 1, 0, 0, false, true, "100 %\nbest sentence"},
      {"quota 0 after the checks", 0, 0, 0, false, true, ""},
      {"best sentence below similarity", 4, 101, 0, false, false, ""},
      {"document below document similarity", 4, 0, 101, false, false, ""},
  };
  for (const Case& c : cases) {
    auto document = scoredDocument();
    GuardedBuffer buffer(1000);
    SummaryWriter writer(buffer.data(), 1000);
    EXPECT_EQ(writeBestFirst(*document, *document, c.quota, c.similarity, c.documentSimilarity,
                             c.quiet, writer),
              c.expectedWritten)
        << c.name;
    writer.removeLastSeparator();
    EXPECT_EQ(buffer.text(), c.expected) << c.name;
  }
}

TEST(WriteBestFirst, UnchosenSentencesGetOnlyTheirLine) {
  auto document = scoredDocument();
  sentencesOf(*document)[0]->chosen = 0;
  GuardedBuffer buffer(1000);
  SummaryWriter writer(buffer.data(), 1000);
  ASSERT_TRUE(writeBestFirst(*document, *document, 1, 0, 0, false, writer));
  writer.removeLastSeparator();
  EXPECT_EQ(buffer.text(), "100 %\n66 %\nthird sentence");
}

TEST(WriteDocumentOrder, ChosenSentencesInTextOrderWithoutLongOnes) {
  auto document = makeDocument({
      {"one", 30, {}}, {std::string(kLongestSentence + 1, 'L'), 10, {}}, {"three", 20, {}},
      {"four", 5, {}}});
  std::vector<SentenceRecord*> sentences = sentencesOf(*document);
  sentences[1]->chosen = sentences[2]->chosen = sentences[0]->chosen = 1;
  GuardedBuffer buffer(1000);
  SummaryWriter writer(buffer.data(), 1000);
  writeDocumentOrder(*document, writer);
  writer.removeLastSeparator();
  EXPECT_EQ(buffer.text(), "one\n\nthree");
}

TEST(SummaryOutput, BothModesStayInsideSmallBuffers) {
  for (int size : {0, 1, 2, 3, 19, 20, 21, 22, 23, 25, 27, 30, 40, 60}) {
    for (bool documentOrder : {false, true}) {
      for (bool quiet : {false, true}) {
        auto document = scoredDocument();
        GuardedBuffer buffer(size);
        SummaryWriter writer(buffer.data(), size);
        if (documentOrder) {
          writeDocumentOrder(*document, writer);
        } else {
          writeBestFirst(*document, *document, 4, 0, 0, quiet, writer);
        }
        writer.removeLastSeparator();
        EXPECT_TRUE(buffer.guardIntact()) << size << " " << documentOrder << quiet;
        if (size > 0) {
      EXPECT_TRUE(buffer.terminated()) << size;
    }
        // Nothing starts unless more than the reserve is left.
        if (size <= kOutputReserve) {
          EXPECT_EQ(writer.length(), 0) << size;
        }
      }
    }
  }
}

TEST(SummaryOutput, TwentyOneBytesWriteOneByteOfTheSentence) {
  auto document = scoredDocument();
  GuardedBuffer buffer(21);
  SummaryWriter writer(buffer.data(), 21);
  writeDocumentOrder(*document, writer);
  EXPECT_EQ(buffer.text(), "b\n\n");
  writer.removeLastSeparator();
  EXPECT_EQ(buffer.text(), "b");
}

}  // namespace
}  // namespace tessaly
