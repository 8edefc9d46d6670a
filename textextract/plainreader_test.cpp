// SPDX-License-Identifier: GPL-3.0-or-later
// The plain-text reader: white-space folding, the empty-line rule, full stops without
// look-ahead, verbatim markup, limits and unreadable files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textextract/readers.h"
#include "textextract/testsupport/extractsupport.h"

namespace tessaly {
namespace {

using testing::ScratchFolder;
using testing::sentenceTexts;
using Sentences = std::vector<std::string>;

// Runs the reader on real files, so opening and decoding are tested along with the sentence
// breaks.
class PlainReaderTest : public ::testing::Test {
 protected:
  // Each call starts a new record, because the reader appends to the sentences a record already
  // holds. The record stays in doc_, so a test can look at its other fields afterwards.
  Sentences read(const std::string& text) {
    doc_ = std::make_unique<DocumentRecord>(folder_.write("text.txt", text));
    EXPECT_EQ(readPlainSentences(*doc_), 1);
    // The stored count must agree with the list, as the two are updated separately when a sentence
    // is appended.
    EXPECT_EQ(doc_->sentenceCount, static_cast<int>(sentenceTexts(*doc_).size()));
    return sentenceTexts(*doc_);
  }

  ScratchFolder folder_;
  std::unique_ptr<DocumentRecord> doc_;
};

// text is a std::string rather than a C string so that a case can contain a zero byte, given with
// an explicit length.
struct PlainCase {
  const char* name;
  std::string text;
  Sentences expected;
};

TEST_F(PlainReaderTest, Cases) {
  // Two blanks end a sentence before an empty line because each line feed starts a new white-space
  // run and adds its own blank. A full stop after a digit is refused as a break even at the end of
  // the file, so "Seite 3." stays pending and is never stored.
  const PlainCase cases[] = {
      {"empty line separates", "line one\n\nline two", {"line one  ", "line two"}},
      {"single line feed joins", "line one\nline two", {"line one line two"}},
      {"CR LF lines like LF lines", "line one\r\n\r\nline two\r\n",
       {"line one  ", "line two "}},
      {"blank-only line is empty", "eins\n \t \nzwei", {"eins  ", "zwei"}},
      {"blanks after a line feed add a space", "eins \n zwei", {"eins  zwei"}},
      {"blanks before a line feed fold", "eins   \nzwei", {"eins zwei"}},
      {"number before full stop", "Es sind 3.5 Liter", {"Es sind 3.5 Liter"}},
      {"lower-case after full stop still breaks", "www.example.org",
       {"www.", "example.", "org"}},
      {"abbreviation kept", "Dr. Meier kommt. Dann", {"Dr. Meier kommt.", "Dann"}},
      {"yahoo kept", "I use Yahoo! daily. Wow! Great.",
       {"I use Yahoo! daily.", "Wow!", "Great."}},
      {"question mark and brackets do not break", "Wie? [So] geht's",
       {"Wie? [So] geht's"}},
      {"markup is text", "<p>a&amp;b</p>", {"<p>a&amp;b</p>"}},
      {"tabs fold", "a\t\tb\x0b\x0c c", {"a b c"}},
      {"lone CR is a blank", "eins\rzwei", {"eins zwei"}},
      {"Latin-1 kept", "Gr\xfc\xdf" "e aus K\xf6ln.", {"Gr\xfc\xdf" "e aus K\xf6ln."}},
      {"number at the end is lost", "Hallo Welt. Seite 3.", {"Hallo Welt."}},
      {"zero byte ends the stored sentence", std::string("ab\0cd efg.", 10), {"ab"}},
  };
  for (const PlainCase& c : cases) {
    EXPECT_EQ(read(c.text), c.expected) << c.name;
  }
}

TEST_F(PlainReaderTest, PendingTextIsBounded) {
  // No byte here ends a sentence, so only the length limit can stop the reading.
  Sentences sentences = read(std::string(250000, 'y'));
  ASSERT_EQ(sentences.size(), 1u);
  // The loop still reads at 99998 pending bytes, so one more is appended, and the attempt after
  // the loop stores all 99999.
  EXPECT_EQ(sentences[0].size(), 99999u);
}

TEST_F(PlainReaderTest, AttemptedBreaksAreBounded) {
  // "!" attempts a break every time; "x!" has one letter and is dropped, "ab!" is kept.
  std::string text;
  // Each "x!" uses up one attempt and empties the buffer without storing anything, which leaves 11
  // of the 5001 attempts.
  for (int i = 0; i < 4990; ++i) {
    text += "x!";
  }
  // 30 is more than the 11 attempts left, so the limit and not the end of the text stops the
  // reader.
  for (int i = 0; i < 30; ++i) {
    // The number makes each sentence distinct. It does not block the break, since the digit rule
    // applies to "." and not to "!".
    text += "ab" + std::to_string(i) + "!";
  }
  Sentences sentences = read(text);
  // Attempts 4991..5001 keep ab0..ab10; reading stops after the 5001st.
  ASSERT_EQ(sentences.size(), 11u);
  EXPECT_EQ(sentences.front(), "ab0!");
  // The attempt made after the loop finds an empty buffer and adds nothing.
  EXPECT_EQ(sentences.back(), "ab10!");
}

// A document cut by the limits says so, unless nothing but white space was left.
TEST_F(PlainReaderTest, ReadInPartOnlyWhenTextIsLeftUnread) {
  std::string stopped;  // 5001 attempted breaks: the reader stops after the last one
  for (int i = 0; i < 5001; ++i) stopped += "x!";
  // After a limit the reader scans on to the first byte that is not white space: "more" sets the
  // flag, blanks and line feeds do not. The short text reaches its end within the limits, so no
  // such scan takes place.
  const struct {
    const char* name;
    std::string text;
    bool readInPart;
  } cases[] = {
      {"short text", "One sentence. Two sentences.\n", false},
      {"limit reached at the end, white space after", stopped + "  \n\n \t", false},
      {"limit reached, a word after", stopped + "\n\nmore", true},
      {"one sentence past the byte limit", std::string(250000, 'y'), true},
  };
  for (const auto& c : cases) {
    // The returned sentences do not matter here; the call renews doc_, so the flag checked next
    // belongs to this case.
    read(c.text);
    EXPECT_EQ(doc_->readInPart, c.readInPart) << c.name;
  }
}

TEST(PlainReader, UnreadableFilesReturnZero) {
  ScratchFolder folder;
  DocumentRecord missing(folder.file("missing.txt"));
  EXPECT_EQ(readPlainSentences(missing), 0);
  // A record without a path is turned away before a stream is opened.
  DocumentRecord noPath;
  EXPECT_EQ(readPlainSentences(noPath), 0);
  DocumentRecord aFolder(folder.path().string());
  EXPECT_EQ(readPlainSentences(aFolder), 0);
  // A failed read must leave the record without sentences.
  EXPECT_EQ(aFolder.firstSentence, nullptr);

  // An empty file counts as read: the result is 1, and the closing attempt has fewer than two
  // bytes and stores nothing.
  DocumentRecord empty(folder.write("empty.txt", ""));
  EXPECT_EQ(readPlainSentences(empty), 1);
  EXPECT_EQ(empty.sentenceCount, 0);
}

TEST(PlainReader, BinaryInputIsReadSafely) {
  ScratchFolder folder;
  std::string bytes;
  for (int i = 0; i < 200000; ++i) {
    // 7919 is odd, so every 256 consecutive bytes contain each byte value once, zero included. The
    // largest product, 199999 * 7919, is about 1.58 billion and still fits a 32-bit int; a much
    // longer loop would overflow.
    bytes.push_back(static_cast<char>((i * 7919) % 256));
  }
  DocumentRecord doc(folder.write("binary.txt", bytes));
  EXPECT_EQ(readPlainSentences(doc), 1);
  for (const SentenceRecord* s = doc.firstSentence.get(); s != nullptr; s = s->next.get()) {
    EXPECT_LE(s->text.size(), 99999u);
    // Sentences are stored from a C string, so a zero byte in the input cuts the text instead of
    // ending up in it.
    EXPECT_EQ(s->text.find('\0'), std::string::npos);
  }
}

}  // namespace
}  // namespace tessaly
