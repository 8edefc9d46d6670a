// SPDX-License-Identifier: GPL-3.0-or-later
// The chunk loop over scripted filters: breaks, line ends, odd and failing answers.
#include "converters/filter/chunktext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace tessaly {
namespace {

// One answer of the scripted filter: a chunk step, or a text piece with its text.
struct Answer {
  bool isChunk;
  ChunkStep chunk;
  TextPiece piece;
  std::u16string text;
};

Answer chunk(ChunkStep::Kind kind, ChunkBreak breakBefore = ChunkBreak::Paragraph) {
  return {true, {kind, breakBefore, "chunk failure"}, {}, {}};
}
Answer text(std::u16string content, TextPiece::Kind kind = TextPiece::Kind::Text) {
  return {false, {}, {kind, content.size(), "text failure"}, content};
}
Answer textEnd() { return {false, {}, {TextPiece::Kind::End, 0, ""}, {}}; }
Answer textFailed() { return {false, {}, {TextPiece::Kind::Failed, 0, "text failure"}, {}}; }

// Plays the answers in order; a call of the wrong kind, or past the script, fails the
// test and ends the document, so a loop that asks too often shows up.
class ScriptedDocument : public ChunkedDocument {
 public:
  explicit ScriptedDocument(std::vector<Answer> answers) : answers_(answers.begin(), answers.end()) {}

  ChunkStep nextChunk() override {
    if (answers_.empty() || !answers_.front().isChunk) {
      ADD_FAILURE() << "nextChunk called out of turn";
      return {ChunkStep::Kind::Failed, ChunkBreak::None, "script"};
    }
    ChunkStep step = answers_.front().chunk;
    answers_.pop_front();
    return step;
  }
  TextPiece nextText(std::span<char16_t> buffer) override {
    if (answers_.empty() || answers_.front().isChunk) {
      ADD_FAILURE() << "nextText called out of turn";
      return {TextPiece::Kind::Failed, 0, "script"};
    }
    Answer answer = answers_.front();
    answers_.pop_front();
    std::copy_n(answer.text.begin(), std::min(answer.text.size(), buffer.size()), buffer.begin());
    return answer.piece;
  }
  bool finished() const { return answers_.empty(); }

 private:
  std::deque<Answer> answers_;
};

// Paragraphs with visible text only, as the HTML writer keeps them.
std::vector<std::string> visible(const ParagraphList& list) {
  std::vector<std::string> kept;
  for (const std::string& p : list.paragraphs)
    if (p.find_first_not_of(' ') != std::string::npos) kept.push_back(p);
  return kept;
}

using Kind = ChunkStep::Kind;
using Piece = TextPiece::Kind;

TEST(ConvertChunks, BreaksAndLineEndsMakeParagraphs) {
  struct Case {
    const char* name;
    std::vector<Answer> script;
    std::vector<std::string> paragraphs;
  } cases[] = {
      {"chunk breaks",
       {chunk(Kind::Text), text(u"One."), textEnd(), chunk(Kind::Text, ChunkBreak::Sentence),
        text(u"Two.", Piece::LastText), chunk(Kind::Text, ChunkBreak::Chapter), text(u"Three."),
        textEnd(), chunk(Kind::End)},
       {"One.", "Two.", "Three."}},
      {"no break and word break continue the paragraph",
       {chunk(Kind::Text), text(u"Wo"), textEnd(), chunk(Kind::Text, ChunkBreak::None), text(u"rd"),
        textEnd(), chunk(Kind::Text, ChunkBreak::Word), text(u"next"), textEnd(), chunk(Kind::End)},
       {"Word next"}},
      {"line ends of every kind",
       {chunk(Kind::Text), text(u"a\r\nb\rc\nd\x0B" u"e\x0C" u"f\u2028g\u2029h", Piece::LastText),
        chunk(Kind::End)},
       {"a", "b", "c", "d", "e", "f", "g", "h"}},
      {"a text split over pieces stays one paragraph",
       {chunk(Kind::Text), text(u"Gr\u00FC"), text(u""), text(u"\u00DFe"), textEnd(), chunk(Kind::End)},
       {"Gr\xFC\xDF" "e"}},
      {"a surrogate pair split over two pieces",
       {chunk(Kind::Text), text(u"x\xD83C"), text(u"\xDFFBy", Piece::LastText), chunk(Kind::End)},
       {"xy"}},  // U+1F3FB, a modifier without Latin-1 form, leaves nothing
      {"unpaired surrogates separate words",
       {chunk(Kind::Text), text(u"a\xDC00" u"b\xD800"), textEnd(), chunk(Kind::Text, ChunkBreak::None),
        text(u"c", Piece::LastText), chunk(Kind::End)},
       {"a b c"}},
      {"chunks without text, unavailable parts and empty chunks are passed over",
       {chunk(Kind::NonText), chunk(Kind::Text), textEnd(), chunk(Kind::Unavailable), chunk(Kind::Text),
        text(u"kept", Piece::LastText), chunk(Kind::End)},
       {"kept"}},
      {"Latin-1 mapping of the text",
       {chunk(Kind::Text), text(u"\u20AC 5 \u201Cquoted\u201D \uFB01ne", Piece::LastText), chunk(Kind::End)},
       {"EUR 5 \"quoted\" fine"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDocument document(c.script);
    ParagraphList sink;
    const ConversionOutcome outcome = convertChunks(document, sink);
    EXPECT_EQ(outcome.status, ConversionStatus::Converted) << outcome.message;
    EXPECT_EQ(visible(sink), c.paragraphs);
    EXPECT_TRUE(document.finished());
  }
}

TEST(ConvertChunks, FailuresAreNeverConverted) {
  std::vector<Answer> stuck = {chunk(Kind::Text)};
  for (int i = 0; i < kMaxEmptyPieces; ++i) stuck.push_back(text(u""));
  std::vector<Answer> endless = {chunk(Kind::Text), text(u"read", Piece::LastText)};
  for (int i = 0; i < kMaxChunksWithoutText; ++i)
    endless.push_back(i % 2 == 0 ? chunk(Kind::Unavailable) : chunk(Kind::NonText));
  Answer oversized = text(u"abc");
  oversized.piece.count = 5000;  // more than any buffer the loop hands out
  struct Case {
    const char* name;
    std::vector<Answer> script;
    ConversionStatus status;
    const char* message;
  } cases[] = {
      {"failing chunk after text", {chunk(Kind::Text), text(u"read"), textEnd(), chunk(Kind::Failed)},
       ConversionStatus::Unreadable, "chunk failure"},
      {"failing text", {chunk(Kind::Text), text(u"read"), textFailed()}, ConversionStatus::Unreadable,
       "text failure"},
      {"locked document", {chunk(Kind::Locked)}, ConversionStatus::Encrypted, "chunk failure"},
      {"more text than the buffer holds", {chunk(Kind::Text), oversized}, ConversionStatus::Unreadable,
       "reported 5000 characters"},
      {"a chunk that never ends nor delivers", stuck, ConversionStatus::Unreadable, "does not end"},
      {"chunks without text that never end", endless, ConversionStatus::Unreadable, "without end"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDocument document(c.script);
    ParagraphList sink;
    const ConversionOutcome outcome = convertChunks(document, sink);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
    EXPECT_TRUE(document.finished());
  }
}

// A sink whose output failed after the first paragraph.
class FailingSink : public ParagraphSink {
 public:
  void add(std::string_view) override { ++added; }
  bool accepting() const override { return added == 0; }
  int added = 0;
};

TEST(ConvertChunks, StopsAskingTheFilterOnceTheSinkFails) {
  ScriptedDocument document({chunk(Kind::Text), text(u"first", Piece::LastText),
                             chunk(Kind::Text), text(u"second", Piece::LastText), chunk(Kind::End)});
  FailingSink sink;
  convertChunks(document, sink);
  EXPECT_FALSE(document.finished());
  EXPECT_EQ(sink.added, 1);
}

}  // namespace
}  // namespace tessaly
