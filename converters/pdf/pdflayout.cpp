// The PDF layout pipeline over all pages.
#include "converters/pdf/pdflayout.h"

#include <algorithm>
#include <cmath>

#include "converters/pdf/blocks.h"
#include "converters/pdf/furniture.h"
#include "converters/pdf/paragraphs.h"
#include "converters/pdf/textlines.h"

namespace tessaly {
namespace {

// Boxes far outside any page (or NaN) would break the ordering the layout sorts by.
constexpr double kCoordinateLimit = 1e7;

bool sanitize(TextWord& w) {
  for (double v : {w.left, w.top, w.right, w.bottom, w.fontSize})
    if (!std::isfinite(v) || std::abs(v) > kCoordinateLimit) return false;
  if (w.left > w.right) std::swap(w.left, w.right);
  if (w.top > w.bottom) std::swap(w.top, w.bottom);
  if (!(w.fontSize > 0)) w.fontSize = std::max(w.bottom - w.top, 1.0);
  return !w.text.empty();
}

}  // namespace

std::vector<std::string> layoutParagraphs(std::vector<PageText> pages) {
  for (PageText& page : pages) {
    std::erase_if(page.words, [](TextWord& w) { return !sanitize(w); });
    if (!std::isfinite(page.height) || page.height < 0 || page.height > kCoordinateLimit) page.height = 0;
  }
  std::vector<std::string> furniture = removePageFurniture(pages);

  std::vector<std::string> paragraphs;
  ParagraphBuilder builder(paragraphs);
  for (PageText& page : pages) {
    for (const TextBlock& block : splitIntoBlocks(std::move(page.words)))
      builder.addBlock(buildLines(block.words), block.start);
    if (!page.otherText.empty()) {
      builder.finish();
      std::string rotated;
      for (const std::string& word : page.otherText) rotated += word + " ";
      paragraphs.push_back(std::move(rotated));
    }
  }
  builder.finish();
  paragraphs.insert(paragraphs.end(), furniture.begin(), furniture.end());
  return paragraphs;
}

}  // namespace tessaly
