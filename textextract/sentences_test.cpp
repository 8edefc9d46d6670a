// SPDX-License-Identifier: GPL-3.0-or-later
// addSentence (abbreviations, initials, numbers, "yahoo!", letter count, leading spaces)
// and the bisection over the abbreviation list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "textextract/sentences.h"
#include "textextract/testsupport/extractsupport.h"

namespace tessaly {
namespace {

using testing::sentenceTexts;

TEST(IsAbbreviation, FindsEveryStoredEntry) {
  for (int position = 0; position < kAbbreviationCount; ++position) {
    const char* entry = abbreviationAt(position);
    ASSERT_NE(entry, nullptr);
    int found = isAbbreviation(entry);
    // Duplicates ("nt.", "obb.", "shpg.") may be found at either of their places.
    ASSERT_GE(found, 0) << "entry " << entry << " at " << position;
    EXPECT_STREQ(abbreviationAt(found), entry);
  }
}

TEST(IsAbbreviation, StoredOrderAndPositions) {
  EXPECT_STREQ(abbreviationAt(0), "&a.");
  EXPECT_STREQ(abbreviationAt(471), "\xe9tablt.");
  EXPECT_EQ(abbreviationAt(472), nullptr);
  EXPECT_EQ(abbreviationAt(-1), nullptr);
  EXPECT_STREQ(abbreviationAt(135), "cwt.");
  EXPECT_STREQ(abbreviationAt(136), "dd&shpg.");
  EXPECT_STREQ(abbreviationAt(137), "shpg.");
  EXPECT_STREQ(abbreviationAt(138), "dec.");
  EXPECT_EQ(isAbbreviation("&a."), 0);
  EXPECT_EQ(isAbbreviation("\xe9tablt."), 471);
}

TEST(IsAbbreviation, RejectsNonEntries) {
  const char* words[] = {"Dr.",  "dr",    "dr.x", "haus.", "a.",     "zz.",  "",
                         ".",    "aaa.",  "\xff.", "usw",  "ztschr", "etc..", "abb. ",
                         "m\xf6" "bel.", "bzw.x", "z.", "zy."};
  for (const char* word : words) {
    EXPECT_EQ(isAbbreviation(word), -1) << "word " << word;
  }
}

// Runs addSentence once on text and reports what happened.
struct BreakResult {
  bool cursorReset;
  std::vector<std::string> sentences;
};

BreakResult breakAt(const std::string& text) {
  std::vector<char> buffer(text.size() + 16);
  std::memcpy(buffer.data(), text.data(), text.size());
  char* cursor = buffer.data() + text.size();
  DocumentRecord doc;
  SentenceRecord* tail = nullptr;
  addSentence(doc, tail, buffer.data(), cursor);
  EXPECT_EQ(doc.sentenceCount, static_cast<int>(sentenceTexts(doc).size()));
  return {cursor == buffer.data(), sentenceTexts(doc)};
}

struct BreakCase {
  std::string pending;
  bool accepted;                  // cursor back at the buffer start
  std::vector<std::string> kept;  // sentences appended
};

TEST(AddSentence, DecidesEachCandidateBreak) {
  const BreakCase cases[] = {
      {"Hallo Welt.", true, {"Hallo Welt."}},
      {"  Hallo Welt.", true, {"Hallo Welt."}},
      {" Trailing space kept ", true, {"Trailing space kept "}},
      {"Dr.", false, {}},
      {"Er kam zu Dr.", false, {}},
      {"Er kam zu DR.", false, {}},
      {"Das kostet ca.", false, {}},
      {"Vgl. Abb.", false, {}},
      {"Er kam am 3.", false, {}},
      {"im Jahr 1999.", false, {}},
      {"Seite 3.", false, {}},
      {"Sie hei\xdft J.", false, {}},
      {"z.", false, {}},
      {"z.B.", false, {}},
      {"x.y.", false, {}},
      {"Ende (z.", false, {}},
      {"Meier-Dr.", false, {}},
      {"S&P.", false, {}},
      {"Ich nutze Yahoo!", false, {}},
      {"yahoo!", false, {}},
      {"(YAHOO!", false, {}},
      {"Wow!", true, {"Wow!"}},
      {"Ich nutze MyYahoo!", true, {"Ich nutze MyYahoo!"}},
      {"Hallo.", true, {"Hallo."}},
      {"Ende ..", true, {"Ende .."}},
      {"Ende-gut.", true, {"Ende-gut."}},
      {"Abc.", true, {"Abc."}},
      {"Das ist ein Satz]", true, {"Das ist ein Satz]"}},
      {"ab", true, {"ab"}},
      // Fewer than two ASCII letters: consumed but dropped.
      {"- 2 -", true, {}},
      {"(3)", true, {}},
      {"a ", true, {}},
      {"\xe4\xf6\xfc \xc4 x", true, {}},
      {"   ", true, {}},
      // Shorter than 2 bytes: nothing happens.
      {"a", false, {}},
      // A zero byte ends the stored text (C-string semantics).
      {std::string("ab\0cd", 5) + " ", true, {"ab"}},
      {std::string("\0Hallo Welt", 11), true, {}},
  };
  for (const BreakCase& c : cases) {
    BreakResult result = breakAt(c.pending);
    EXPECT_EQ(result.cursorReset, c.accepted) << "pending \"" << c.pending << "\"";
    EXPECT_EQ(result.sentences, c.kept) << "pending \"" << c.pending << "\"";
  }
}

TEST(AddSentence, LongWordsAreNotLookedUp) {
  // A word of 260 bytes or more never counts as an abbreviation.
  std::string longWord = "Wort " + std::string(259, 'x') + ".";
  EXPECT_TRUE(breakAt(longWord).cursorReset);
  std::string justBelow = "Wort " + std::string(258, 'x') + ".";
  EXPECT_TRUE(breakAt(justBelow).cursorReset);  // looked up, not listed
}

TEST(AddSentence, AppendsAtTheTailAndKeepsEarlierSentences) {
  DocumentRecord doc;
  SentenceRecord* tail = nullptr;
  char buffer[64];
  const char* pieces[] = {"Eins.", "Zwei!", "Drei]"};
  for (const char* piece : pieces) {
    std::strcpy(buffer, piece);
    char* cursor = buffer + std::strlen(piece);
    addSentence(doc, tail, buffer, cursor);
    EXPECT_EQ(cursor, buffer);
  }
  EXPECT_EQ(sentenceTexts(doc), (std::vector<std::string>{"Eins.", "Zwei!", "Drei]"}));
  EXPECT_EQ(doc.sentenceCount, 3);
  EXPECT_EQ(tail->text, "Drei]");
  EXPECT_EQ(tail->score, 0);
  EXPECT_EQ(tail->redundant, 0);
  EXPECT_EQ(tail->chosen, 0);

  // A fresh tail on a record that already holds sentences appends after them.
  SentenceRecord* freshTail = nullptr;
  std::strcpy(buffer, "Vier.");
  char* cursor = buffer + 5;
  addSentence(doc, freshTail, buffer, cursor);
  EXPECT_EQ(sentenceTexts(doc).back(), "Vier.");
  EXPECT_EQ(doc.sentenceCount, 4);
}

}  // namespace
}  // namespace tessaly
