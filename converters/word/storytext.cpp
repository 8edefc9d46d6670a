// SPDX-License-Identifier: GPL-3.0-or-later
// Word control characters and fields to paragraphs.
#include "converters/word/storytext.h"

#include "converters/common/htmlwriter.h"
#include "textextract/latin1.h"

namespace tessaly {
namespace {

constexpr char32_t kCellMark = 7;
constexpr char32_t kTab = 9;
constexpr char32_t kLineBreak = 11;
constexpr char32_t kPageBreak = 12;
constexpr char32_t kParagraphMark = 13;
constexpr char32_t kColumnBreak = 14;
constexpr char32_t kFieldBegin = 19;
constexpr char32_t kFieldSeparator = 20;
constexpr char32_t kFieldEnd = 21;
constexpr char32_t kNonBreakingHyphen = 30;
// Fields nest only a few levels in real documents; a damaged file must not make the
// stack grow with the document.
constexpr std::size_t kMaxFieldDepth = 64;

}  // namespace

void StoryText::put(char32_t c) {
  switch (c) {
    case kFieldBegin:
      if (fieldInResult_.size() < kMaxFieldDepth) {
        fieldInResult_.push_back(false);
        ++openFieldCodes_;
      } else {
        ++fieldsTooDeep_;
      }
      return;
    case kFieldSeparator:
      if (fieldsTooDeep_ == 0 && !fieldInResult_.empty() && !fieldInResult_.back()) {
        fieldInResult_.back() = true;
        --openFieldCodes_;
      }
      return;
    case kFieldEnd:
      if (fieldsTooDeep_ > 0) {
        --fieldsTooDeep_;
      } else if (!fieldInResult_.empty()) {
        if (!fieldInResult_.back()) --openFieldCodes_;
        fieldInResult_.pop_back();
      }
      return;
    default:
      break;
  }
  if (openFieldCodes_ > 0) return;
  switch (c) {
    case kParagraphMark:
    case kCellMark:
    case kPageBreak:
    case kColumnBreak:
      endParagraph();
      return;
    case kTab:
    case kLineBreak:
      current_.push_back(' ');
      return;
    case kNonBreakingHyphen:
      current_.push_back('-');
      return;
    default:
      if (c < 0x20) return;  // optional hyphen, pictures, note references, ...
      appendLatin1(current_, c);
  }
}

void StoryText::endParagraph() {
  std::string text = cleanParagraph(current_);
  current_.clear();
  if (!text.empty()) paragraphs_.push_back(std::move(text));
}

}  // namespace tessaly
