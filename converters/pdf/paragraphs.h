// SPDX-License-Identifier: GPL-3.0-or-later
// Joins the lines of consecutive blocks into paragraphs: breaks at wider gaps, font size
// changes, indented first lines and short last lines; hyphenated words rejoined, also
// where a paragraph runs on into the next column or page.
#pragma once

#include <string>
#include <vector>

#include "converters/common/paragraphsink.h"
#include "converters/pdf/blocks.h"
#include "converters/pdf/textword.h"

namespace tessaly {

class ParagraphBuilder {
 public:
  // Paragraphs (Latin-1) go to out, which must outlive the builder. A paragraph that
  // grows past kMaxParagraphBytes is handed on at that point and goes on as a new one,
  // so that a document without breaks is not held whole.
  explicit ParagraphBuilder(ParagraphSink& out) : out_(out) {}

  static constexpr std::size_t kMaxParagraphBytes = 1 << 20;

  // Adds the lines of the next block in reading order (top to bottom).
  void addBlock(const std::vector<TextLine>& lines, BlockStart start);

  // Ends the last paragraph.
  void finish();

 private:
  struct BlockShape {
    double left = 0, right = 0, pitch = 0, fontSize = 0;
  };
  static BlockShape shapeOf(const std::vector<TextLine>& lines);
  bool continuesAcrossBlocks(const TextLine& first, const BlockShape& shape, BlockStart start) const;
  static bool startsParagraph(const TextLine& previous, const TextLine& line, const BlockShape& shape);
  void append(const TextLine& line);

  ParagraphSink& out_;
  std::string current_;
  bool haveLine_ = false;
  TextLine lastLine_;
  bool lastLineFull_ = false;  // the last line reached the right edge of its block
};

}  // namespace tessaly
