// Joins the lines of consecutive blocks into paragraphs: breaks at wider gaps, font size
// changes, indented first lines and short last lines; hyphenated words rejoined, also
// where a paragraph runs on into the next column or page.
#pragma once

#include <string>
#include <vector>

#include "converters/pdf/blocks.h"
#include "converters/pdf/textword.h"

namespace tessaly {

class ParagraphBuilder {
 public:
  // Paragraphs (Latin-1) are appended to out, which must outlive the builder.
  explicit ParagraphBuilder(std::vector<std::string>& out) : out_(out) {}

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

  std::vector<std::string>& out_;
  std::string current_;
  bool haveLine_ = false;
  TextLine lastLine_;
  bool lastLineFull_ = false;  // the last line reached the right edge of its block
};

}  // namespace tessaly
