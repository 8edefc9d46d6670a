// SPDX-License-Identifier: GPL-3.0-or-later
// Chunk loop and paragraph assembly for document filters.
#include "converters/filter/chunktext.h"

#include <array>

#include "textextract/latin1.h"

namespace tessaly {
namespace {

// Pulls text from a ChunkedDocument and cuts it into paragraphs for a sink. For each text chunk,
// convertChunks first applies the break that precedes it, then reads its pieces into a fixed
// buffer and passes them to a ParagraphAssembler. The assembler joins surrogate pairs and ends a
// paragraph at each line break; its unfinished paragraph and a pending high surrogate carry over
// between pieces and chunks.
constexpr char32_t kReplacement = 0xFFFD;

bool isLineBreak(char32_t cp) {
  return cp == U'\r' || cp == U'\n' || cp == 0x0B || cp == 0x0C || cp == 0x2028 || cp == 0x2029;
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void ParagraphAssembler::appendCodePoint(char32_t cp) {
  if (isLineBreak(cp)) {
    endParagraph();
    return;
  }
  appendLatin1(paragraph_, cp);
}

void ParagraphAssembler::append(std::u16string_view text) {
  for (char16_t unit : text) {
    if (pendingHigh_ != 0) {
      const char16_t high = pendingHigh_;
      pendingHigh_ = 0;
      if (isLowSurrogate(unit)) {
        // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        appendCodePoint(0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(unit) - 0xDC00));
        continue;
      }
      // The high surrogate had no partner; the current unit is still handled below in its own
      // right.
      appendCodePoint(kReplacement);
    }
    if (isHighSurrogate(unit)) {
      pendingHigh_ = unit;
    } else if (isLowSurrogate(unit)) {
      appendCodePoint(kReplacement);
    } else {
      appendCodePoint(unit);
    }
  }
}

void ParagraphAssembler::separateWords() {
  // Settles a pending half first, or it could pair with a low surrogate from beyond the break.
  if (pendingHigh_ != 0) {
    pendingHigh_ = 0;
    appendCodePoint(kReplacement);
  }
  if (!paragraph_.empty() && paragraph_.back() != ' ') paragraph_ += ' ';
}

void ParagraphAssembler::endParagraph() {
  if (pendingHigh_ != 0) {
    pendingHigh_ = 0;
    appendCodePoint(kReplacement);
  }
  // Empty paragraphs are handed over too: "a\r\nb" adds "a", then an empty one for the \n.
  sink_.add(paragraph_);
  paragraph_.clear();
}

ConversionOutcome convertChunks(ChunkedDocument& document, ParagraphSink& sink) {
  ParagraphAssembler paragraphs(sink);
  // Filters fill a caller's buffer; a few thousand units keep the calls few.
  std::array<char16_t, 4096> buffer{};
  int chunksWithoutText = 0;
  while (sink.accepting()) {
    if (chunksWithoutText >= kMaxChunksWithoutText) {
      return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                       "the document filter returns chunks without text and without end");
    }
    // Counted before the chunk is fetched, so that the continue for NonText and Unavailable counts
    // as well.
    ++chunksWithoutText;  // until this chunk brings text
    ChunkStep chunk = document.nextChunk();
    switch (chunk.kind) {
      case ChunkStep::Kind::End:
        // Only a regular end hands over the last paragraph; the failure returns leave unfinished
        // text behind.
        paragraphs.endParagraph();
        return {};
      case ChunkStep::Kind::Locked:
        return ConversionOutcome::failed(ConversionStatus::Encrypted, chunk.failure);
      case ChunkStep::Kind::Failed:
        return ConversionOutcome::failed(ConversionStatus::Unreadable, chunk.failure);
      case ChunkStep::Kind::NonText:
      case ChunkStep::Kind::Unavailable:
        continue;
      case ChunkStep::Kind::Text:
        break;
    }
    // ChunkBreak::None lets a word run on from one chunk into the next.
    switch (chunk.breakBefore) {
      case ChunkBreak::None: break;
      case ChunkBreak::Word: paragraphs.separateWords(); break;
      case ChunkBreak::Sentence:
      case ChunkBreak::Paragraph:
      case ChunkBreak::Chapter: paragraphs.endParagraph(); break;
    }
    int emptyPieces = 0;
    bool chunkDone = false;
    while (!chunkDone) {
      TextPiece piece = document.nextText(buffer);
      if (piece.kind == TextPiece::Kind::Failed)
        return ConversionOutcome::failed(ConversionStatus::Unreadable, piece.failure);
      if (piece.kind == TextPiece::Kind::End) break;
      // Must come before the view is built, which would otherwise reach past the buffer.
      if (piece.count > buffer.size()) {
        return ConversionOutcome::failed(
            ConversionStatus::Unreadable,
            "the document filter reported " + std::to_string(piece.count) +
                " characters for a buffer of " + std::to_string(buffer.size()));
      }
      paragraphs.append(std::u16string_view(buffer.data(), piece.count));
      // The last piece may carry text itself, so it is appended before the loop ends.
      chunkDone = piece.kind == TextPiece::Kind::LastText;
      if (piece.count != 0) {
        emptyPieces = 0;
        chunksWithoutText = 0;
      } else if (!chunkDone && ++emptyPieces >= kMaxEmptyPieces) {
        // Counts empty pieces in a row; a piece with text starts the count again.
        return ConversionOutcome::failed(ConversionStatus::Unreadable,
                                         "the document filter delivers no text and does not end its chunk");
      }
    }
  }
  return {};  // the sink failed; the caller reports its write error
}

}  // namespace tessaly
