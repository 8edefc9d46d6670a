// SPDX-License-Identifier: GPL-3.0-or-later
// Where a converter puts the paragraphs it finds, one at a time and in reading order, so
// that a long document never has to be held whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

class ParagraphSink {
 public:
  virtual ~ParagraphSink() = default;

  // Takes the next paragraph (Latin-1, may be empty or all white space).
  virtual void add(std::string_view latin1Paragraph) = 0;

  // Takes the document's title (Latin-1), which the HTML output names in its head. Only
  // a title given before the first paragraph counts; later calls change nothing. A
  // sink without a place for a title ignores it.
  virtual void setTitle(std::string_view latin1Title) { (void)latin1Title; }

  // False once the sink can take nothing more (its output failed): a converter may stop
  // early then, since nothing it finds afterwards would be kept.
  virtual bool accepting() const { return true; }
};

// Keeps every paragraph in memory: for tests, the fuzz targets and small documents.
class ParagraphList : public ParagraphSink {
 public:
  void add(std::string_view latin1Paragraph) override { paragraphs.emplace_back(latin1Paragraph); }
  void setTitle(std::string_view latin1Title) override {
    if (paragraphs.empty()) title = latin1Title;
  }

  std::vector<std::string> paragraphs;
  std::string title;  // empty when none was given
};

}  // namespace tessaly
