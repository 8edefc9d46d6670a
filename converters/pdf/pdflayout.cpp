// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF layout pipeline, page by page.
#include "converters/pdf/pdflayout.h"

#include <algorithm>
#include <cmath>

#include "converters/pdf/blocks.h"
#include "converters/pdf/textlines.h"

namespace tessaly {
namespace {

// Boxes far outside any page (or NaN) would break the ordering the layout sorts by.
constexpr double kCoordinateLimit = 1e7;

// Repairs a word in place and returns false when it must be dropped. The finite check comes first
// because NaN would pass the swaps below unnoticed.
bool sanitize(TextWord& w) {
  for (double v : {w.left, w.top, w.right, w.bottom, w.fontSize})
    if (!std::isfinite(v) || std::abs(v) > kCoordinateLimit) return false;
  if (w.left > w.right) std::swap(w.left, w.right);
  if (w.top > w.bottom) std::swap(w.top, w.bottom);
  // Needs the swaps done: a box given as top 300, bottom 290 then yields size 10, not the minimum
  // of 1.
  if (!(w.fontSize > 0)) w.fontSize = std::max(w.bottom - w.top, 1.0);
  return !w.text.empty();
}

}  // namespace

void PdfLayout::addPage(PageText page) {
  std::erase_if(page.words, [](TextWord& w) { return !sanitize(w); });
  if (!std::isfinite(page.height) || page.height < 0 || page.height > kCoordinateLimit) page.height = 0;
  furniture_.addPage(std::move(page));
  layOutReadyPages();
}

void PdfLayout::finish() {
  // The order matters: the held pages feed the builder, which must hand on its last paragraph
  // before the header texts go straight to the sink.
  furniture_.finish();
  layOutReadyPages();
  builder_.finish();
  for (const std::string& text : furniture_.texts()) sink_.add(text);
}

void PdfLayout::layOutReadyPages() {
  PageText page;
  while (furniture_.nextPage(page)) layOut(page);
}

void PdfLayout::layOut(PageText& page) {
  for (const TextBlock& block : splitIntoBlocks(std::move(page.words)))
    builder_.addBlock(buildLines(block.words), block.start);
  if (!page.otherText.empty()) {
    // Rotated text bypasses the builder, so the open paragraph ends first to stay ahead of it. It
    // therefore cannot run on into the next page.
    builder_.finish();
    std::string rotated;
    for (const std::string& word : page.otherText) rotated += word + " ";
    sink_.add(rotated);
  }
}

std::vector<std::string> layoutParagraphs(std::vector<PageText> pages) {
  ParagraphList list;
  PdfLayout layout(list);
  for (PageText& page : pages) layout.addPage(std::move(page));
  layout.finish();
  return std::move(list.paragraphs);
}

}  // namespace tessaly
