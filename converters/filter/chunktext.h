// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the chunks a document filter delivers (UTF-16 text pieces with chunk breaks)
// into Latin-1 paragraphs for a ParagraphSink, and checks what the filter reports.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "converters/common/conversion.h"
#include "converters/common/paragraphsink.h"

namespace tessaly {

// How a chunk's text relates to the text before it, as the filter states it.
enum class ChunkBreak { None, Word, Sentence, Paragraph, Chapter };

struct ChunkStep {
  enum class Kind {
    Text,         // a text chunk: read it with nextText until it ends
    NonText,      // a chunk without text (a property value): passed over
    Unavailable,  // an embedded or linked part that cannot be read: passed over
    End,          // no more chunks: the document is done
    Locked,       // the document needs a password or the filter is denied access
    Failed,       // anything else: the conversion fails with `failure`
  };
  Kind kind = Kind::End;
  ChunkBreak breakBefore = ChunkBreak::Paragraph;
  std::string failure;  // one line, for Locked and Failed
};

struct TextPiece {
  enum class Kind {
    Text,      // `count` units of the chunk's text, more may follow
    LastText,  // `count` units and the end of the chunk's text
    End,       // the chunk holds no more text (count is ignored)
    Failed,    // the conversion fails with `failure`
  };
  Kind kind = Kind::End;
  std::size_t count = 0;  // UTF-16 units written to the buffer
  std::string failure;
};

// What the converter needs of an opened document filter. Not shared between threads.
class ChunkedDocument {
 public:
  virtual ~ChunkedDocument() = default;
  virtual ChunkStep nextChunk() = 0;
  // Writes the next piece of the current text chunk into buffer.
  virtual TextPiece nextText(std::span<char16_t> buffer) = 0;
};

// Collects UTF-16 text into paragraphs: a line break (CR, LF, VT, FF, U+2028, U+2029) or
// endParagraph closes the current one; every character goes through appendLatin1. A
// surrogate pair split across two pieces is joined; an unpaired surrogate counts as a
// character without Latin-1 form.
class ParagraphAssembler {
 public:
  explicit ParagraphAssembler(ParagraphSink& sink) : sink_(sink) {}
  void append(std::u16string_view text);
  // Inserts one space unless the paragraph is empty or already ends in one.
  void separateWords();
  // Hands the current paragraph to the sink (also an empty one: the sink drops it).
  void endParagraph();

 private:
  void appendCodePoint(char32_t cp);
  ParagraphSink& sink_;
  std::string paragraph_;
  char16_t pendingHigh_ = 0;  // a high surrogate waiting for its low half
};

// A text piece may come back empty this many times in a row before the filter counts as
// stuck: a filter that neither delivers text nor ends its chunk would loop forever.
inline constexpr int kMaxEmptyPieces = 1000;

// Chunks in a row that bring no text (values, unavailable parts, empty text chunks) before
// the filter counts as stuck: one that repeats such an answer would never reach its end.
inline constexpr int kMaxChunksWithoutText = 100000;

// Reads every chunk of document into sink: text chunks with a Sentence, Paragraph or
// Chapter break start a new paragraph, a Word break adds a space, None continues the
// text; chunks without text and unavailable parts are passed over. Stops early when the
// sink stops accepting. Converted when the filter reached its end; Encrypted on Locked;
// Unreadable with the filter's failure, or when it reports more text than the buffer
// holds or gets stuck (kMaxEmptyPieces, kMaxChunksWithoutText). A failure is never reported as Converted, whatever was read.
ConversionOutcome convertChunks(ChunkedDocument& document, ParagraphSink& sink);

}  // namespace tessaly
