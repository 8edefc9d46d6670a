// SPDX-License-Identifier: GPL-3.0-or-later
// HTML output of the converters: paragraph cleaning, escaping and the streamed file write.
#include "converters/common/htmlwriter.h"

namespace tessaly {
namespace {

constexpr std::string_view kHeadStart =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
    "charset=iso-8859-1\">";
constexpr std::string_view kHeadEnd = "</head><body>\n";
constexpr std::string_view kTail = "</body></html>\n";
constexpr unsigned char kSoftHyphen = 0xAD;

// Bytes the readers must not see inside text: C0 controls, DEL and the C1 range, which is
// not printable in ISO-8859-1.
bool isSpaceLike(unsigned char b) { return b <= 0x20 || b == 0x7F || (b >= 0x80 && b < 0xA0) || b == 0xA0; }

// Appends the "<p>...</p>" line of a cleaned, non-empty paragraph.
void appendParagraphLine(std::string& html, std::string_view text) {
  html += "<p>";
  for (char c : text) {
    switch (c) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      default: html.push_back(c);
    }
  }
  html += "</p>\n";
}

// The head, with the title when it holds visible text. A "<" inside the title would
// open a tag for the reader, so angle brackets become blanks.
std::string renderHead(std::string_view title) {
  std::string head(kHeadStart);
  std::string text(title);
  for (char& c : text) {
    if (c == '<' || c == '>') c = ' ';
  }
  text = cleanParagraph(text);
  if (!text.empty()) head += "<title>" + text + "</title>";
  head += kHeadEnd;
  return head;
}

}  // namespace

std::string cleanParagraph(std::string_view latin1Text) {
  std::string out;
  out.reserve(latin1Text.size());
  bool pendingSpace = false;
  for (char c : latin1Text) {
    auto b = static_cast<unsigned char>(c);
    if (b == kSoftHyphen) continue;
    if (isSpaceLike(b)) {
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out.push_back(' ');
    pendingSpace = false;
    out.push_back(c);
  }
  return out;
}

std::string renderHtml(const std::vector<std::string>& paragraphs, std::string_view title) {
  std::string html = renderHead(title);
  for (const std::string& paragraph : paragraphs) {
    std::string text = cleanParagraph(paragraph);
    if (!text.empty()) appendParagraphLine(html, text);
  }
  html += kTail;
  return html;
}

void HtmlFileWriter::add(std::string_view latin1Paragraph) {
  if (!failure_.empty()) return;
  const std::string text = cleanParagraph(latin1Paragraph);
  if (text.empty()) return;
  if (written_ == 0) {
    if (!file_.open(target_, failure_)) return;
    buffer_ = renderHead(title_);
  } else {
    buffer_.clear();
  }
  appendParagraphLine(buffer_, text);
  ++written_;
  // After a failed write the commit gives up the file and names the reason.
  if (!file_.write(buffer_)) file_.commit(failure_);
}

void HtmlFileWriter::setTitle(std::string_view latin1Title) {
  if (written_ == 0) title_ = latin1Title;
}

bool HtmlFileWriter::finish(std::string& error) {
  if (failure_.empty() && written_ == 0) failure_ = "cannot write " + target_ + ": nothing to write";
  if (failure_.empty()) {
    file_.write(kTail);  // a failed write shows in the commit
    if (file_.commit(failure_)) return true;
  }
  file_.discard();
  error = failure_;
  return false;
}

}  // namespace tessaly
