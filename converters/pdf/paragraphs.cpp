// SPDX-License-Identifier: GPL-3.0-or-later
// Paragraph decisions from line geometry, and hyphen joining.
#include "converters/pdf/paragraphs.h"

#include <algorithm>
#include <cmath>

#include "converters/pdf/textlines.h"

namespace tessaly {
namespace {

constexpr double kFontChange = 0.15;      // relative font size difference
constexpr double kPitchGrowth = 1.3;      // line distance over the usual one
constexpr double kMaxLineGap = 1.5;       // wider empty space always ends a paragraph
constexpr double kIndent = 0.8;           // first-line indent, in font sizes
constexpr double kFullLineSlack = 1.0;    // a full line ends this close to the right edge
constexpr double kWordSpace = 0.5;        // a space and some slack, in font sizes
constexpr unsigned char kSoftHyphen = 0xAD;

bool isLowerLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7); }
bool isLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool endsSentence(const std::string& text) {
  if (text.empty()) return false;
  char last = text.back();
  if (last == '"' || last == '\'' || last == ')') last = text.size() > 1 ? text[text.size() - 2] : last;
  return last == '.' || last == '!' || last == '?' || last == ':';
}

// A line that ends in a hyphen after a letter, or in a soft hyphen: the word goes on.
bool endsWithHyphen(const std::string& text) {
  if (text.size() < 2) return false;
  auto last = static_cast<unsigned char>(text.back());
  auto before = static_cast<unsigned char>(text[text.size() - 2]);
  return (last == '-' || last == kSoftHyphen) && isLetter(before);
}

bool isFull(const TextLine& line, const double right, const double fontSize) {
  return line.right >= right - kFullLineSlack * fontSize;
}

}  // namespace

ParagraphBuilder::BlockShape ParagraphBuilder::shapeOf(const std::vector<TextLine>& lines) {
  BlockShape shape;
  std::vector<double> pitches, sizes;
  shape.left = lines.front().left;
  shape.right = lines.front().right;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    shape.left = std::min(shape.left, lines[i].left);
    shape.right = std::max(shape.right, lines[i].right);
    sizes.push_back(lines[i].fontSize);
    if (i > 0) pitches.push_back(lines[i].top - lines[i - 1].top);
  }
  shape.pitch = median(pitches);
  shape.fontSize = std::max(median(sizes), 1.0);
  return shape;
}

bool ParagraphBuilder::startsParagraph(const TextLine& previous, const TextLine& line, const BlockShape& shape) {
  if (endsWithHyphen(previous.text)) return false;
  double larger = std::max(previous.fontSize, line.fontSize);
  if (std::abs(previous.fontSize - line.fontSize) > kFontChange * larger) return true;
  double pitch = line.top - previous.top;
  if (shape.pitch > 0 && pitch > kPitchGrowth * shape.pitch) return true;
  if (line.top - previous.bottom > 0.5 * larger && pitch > shape.pitch * 1.05) return true;
  if (line.top - previous.bottom > kMaxLineGap * larger) return true;
  bool indented = line.left > shape.left + kIndent * shape.fontSize;
  bool previousIndented = previous.left > shape.left + 0.3 * shape.fontSize;
  if (indented && !previousIndented) return true;
  // A line ended early on purpose when the next line's first word would have fitted
  // into the space left at its end; otherwise that word was just too long.
  double missing = shape.right - previous.right;
  return missing > line.firstWordWidth + kWordSpace * shape.fontSize;
}

bool ParagraphBuilder::continuesAcrossBlocks(const TextLine& first, const BlockShape& shape, BlockStart start) const {
  if (!haveLine_) return false;
  if (endsWithHyphen(lastLine_.text)) return true;
  if (start == BlockStart::Gap) return false;
  // A paragraph runs on into the next column or page when the last line was full, did
  // not end a sentence, and the next line is neither indented nor in another font size.
  double larger = std::max(lastLine_.fontSize, first.fontSize);
  return lastLineFull_ && !endsSentence(lastLine_.text) &&
         std::abs(lastLine_.fontSize - first.fontSize) <= kFontChange * larger &&
         first.left <= shape.left + kIndent * shape.fontSize;
}

void ParagraphBuilder::addBlock(const std::vector<TextLine>& lines, BlockStart start) {
  if (lines.empty()) return;
  BlockShape shape = shapeOf(lines);
  if (!continuesAcrossBlocks(lines.front(), shape, start)) finish();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0 && startsParagraph(lines[i - 1], lines[i], shape)) finish();
    append(lines[i]);
    // One line alone says nothing about the block's width; count it as full only when
    // it is as wide as the column it continues.
    lastLineFull_ = lines.size() > 1 && isFull(lines[i], shape.right, shape.fontSize);
  }
}

void ParagraphBuilder::append(const TextLine& line) {
  if (!current_.empty() && haveLine_) {
    if (endsWithHyphen(current_)) {
      auto hyphen = static_cast<unsigned char>(current_.back());
      auto next = line.text.empty() ? 'x' : static_cast<unsigned char>(line.text.front());
      // A soft hyphen always goes; a hard one only before a lower-case continuation
      // ("Schiff-" "fahrt"), not before a capital ("Software-" "Entwicklung").
      if (hyphen == kSoftHyphen || isLowerLetter(next)) current_.pop_back();
    } else {
      current_.push_back(' ');
    }
  }
  current_ += line.text;
  lastLine_ = line;
  haveLine_ = true;
  if (current_.size() > kMaxParagraphBytes) {
    out_.add(current_);
    current_.clear();
  }
}

void ParagraphBuilder::finish() {
  if (!current_.empty()) out_.add(current_);
  current_.clear();
  haveLine_ = false;
  lastLineFull_ = false;
}

}  // namespace tessaly
