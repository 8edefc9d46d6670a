// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the words of a PDF's pages, given one page at a time, into paragraphs in reading
// order.
#pragma once

#include <string>
#include <vector>

#include "converters/common/paragraphsink.h"
#include "converters/pdf/furniture.h"
#include "converters/pdf/paragraphs.h"
#include "converters/pdf/textword.h"

namespace tessaly {

// Removes headers, footers and page numbers, splits each page into blocks (columns,
// table cells), builds lines and paragraphs, and after the last page hands on the
// distinct header and footer texts. Rotated text follows the body of its page. Words
// with non-finite or inverted boxes are repaired or dropped, so any input is safe.
// Memory stays bounded by the pages the header detection holds (FurnitureFilter), not
// by the page count. Not safe for concurrent use.
class PdfLayout {
 public:
  // Paragraphs go to sink, which must outlive the layout.
  explicit PdfLayout(ParagraphSink& sink) : sink_(sink), builder_(sink) {}

  // Adds the next page.
  void addPage(PageText page);

  // Ends the document: lays out the pages still held and hands on the last paragraph
  // and the header and footer texts. Call once.
  void finish();

 private:
  void layOut(PageText& page);
  void layOutReadyPages();

  ParagraphSink& sink_;
  FurnitureFilter furniture_;
  ParagraphBuilder builder_;
};

// The paragraphs of a whole document held in memory (tests, small documents).
std::vector<std::string> layoutParagraphs(std::vector<PageText> pages);

}  // namespace tessaly
