// SPDX-License-Identifier: GPL-3.0-or-later
// Writes converted text as an ISO-8859-1 HTML file with one <p> element per paragraph.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "converters/common/outputfile.h"
#include "converters/common/paragraphsink.h"

namespace tessaly {

// The paragraph as it goes into the file: runs of white space and control bytes folded
// to one space, leading and trailing space removed, soft hyphens (byte 173) dropped.
// An empty result means the paragraph holds no visible text.
std::string cleanParagraph(std::string_view latin1Text);

// The whole HTML document: a fixed head naming the character set, then one line
// "<p>text</p>" per non-empty cleaned paragraph with "&", "<" and ">" written as
// "&amp;", "&lt;" and "&gt;"; every other byte is written as it is. A title that holds
// visible text after cleaning goes into the head as "<title>text</title>", with "<" and
// ">" written as blanks and nothing else escaped: the HTML reader takes a title's bytes
// as they stand, without decoding references.
std::string renderHtml(const std::vector<std::string>& paragraphs, std::string_view title = {});

// Writes the document renderHtml would give, paragraph by paragraph, into the output
// file for target. The file is opened with the first paragraph that holds visible text,
// so a conversion that finds none, or fails before, leaves nothing behind.
class HtmlFileWriter : public ParagraphSink {
 public:
  explicit HtmlFileWriter(std::string target) : target_(std::move(target)) {}

  void add(std::string_view latin1Paragraph) override;
  void setTitle(std::string_view latin1Title) override;

  // False after the file could not be opened or written.
  bool accepting() const override { return failure_.empty(); }

  // Paragraphs with visible text written so far.
  std::size_t paragraphsWritten() const { return written_; }

  // Writes the tail and moves the finished file to target. Returns false with a reason
  // in error when this or any earlier open or write failed; nothing new is left at
  // target then. Call once, after at least one paragraph was written.
  bool finish(std::string& error);

 private:
  std::string target_;
  OutputFile file_;
  std::string buffer_;
  std::string title_;
  std::size_t written_ = 0;
  std::string failure_;
};

}  // namespace tessaly
