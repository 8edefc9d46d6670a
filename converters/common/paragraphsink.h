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

  // False once the sink can take nothing more (its output failed): a converter may stop
  // early then, since nothing it finds afterwards would be kept.
  virtual bool accepting() const { return true; }
};

// Keeps every paragraph in memory: for tests, the fuzz targets and small documents.
class ParagraphList : public ParagraphSink {
 public:
  void add(std::string_view latin1Paragraph) override { paragraphs.emplace_back(latin1Paragraph); }

  std::vector<std::string> paragraphs;
};

}  // namespace tessaly
