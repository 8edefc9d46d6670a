// Header and footer detection by position and repetition across pages.
#include "converters/pdf/furniture.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "converters/common/htmlwriter.h"
#include "converters/common/pagenumber.h"
#include "converters/pdf/textlines.h"

namespace tessaly {
namespace {

constexpr double kEdgeBand = 0.15;        // share of the page height at top and bottom
constexpr std::size_t kLinesPerEdge = 2;  // candidate lines at each edge
constexpr std::size_t kMinRepeatDivisor = 10;  // repeats needed: pages / 10, at least 2

struct Candidate {
  std::size_t page = 0;
  bool top = false;
  std::vector<std::size_t> wordIndices;
  std::string text;
  std::string key;  // text with digits folded, so "Seite 3" and "Seite 4" match
};

std::string keyOf(const std::string& text, bool top) {
  std::string key = top ? "T" : "B";
  for (char c : text) key.push_back(std::isdigit(static_cast<unsigned char>(c)) ? '#' : c);
  return key;
}

double pageBottom(const PageText& page) {
  double bottom = page.height;
  for (const TextWord& w : page.words) bottom = std::max(bottom, w.bottom);
  return bottom;
}

}  // namespace

std::vector<std::string> removePageFurniture(std::vector<PageText>& pages) {
  std::vector<Candidate> candidates;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const PageText& page = pages[p];
    if (page.words.empty()) continue;
    const double height = pageBottom(page);
    std::vector<std::vector<std::size_t>> lines = groupLines(page.words);
    for (std::size_t i = 0; i < lines.size() && i < kLinesPerEdge; ++i) {
      TextLine line = makeLine(page.words, lines[i]);
      if (line.bottom > kEdgeBand * height) break;
      candidates.push_back({p, true, lines[i], cleanParagraph(line.text), ""});
    }
    for (std::size_t i = 0; i < lines.size() && i < kLinesPerEdge; ++i) {
      const auto& indices = lines[lines.size() - 1 - i];
      if (lines.size() - 1 - i < kLinesPerEdge && candidates.size() && candidates.back().page == p &&
          candidates.back().top && candidates.back().wordIndices == indices)
        break;  // a short page: the line is already a top candidate
      TextLine line = makeLine(page.words, indices);
      if (line.top < (1 - kEdgeBand) * height) break;
      candidates.push_back({p, false, indices, cleanParagraph(line.text), ""});
    }
  }
  std::map<std::string, std::set<std::size_t>> pagesPerKey;
  for (Candidate& c : candidates) {
    c.key = keyOf(c.text, c.top);
    pagesPerKey[c.key].insert(c.page);
  }
  const std::size_t minRepeats = std::max<std::size_t>(2, pages.size() / kMinRepeatDivisor);

  std::vector<std::string> texts;
  std::set<std::string> seen;
  std::vector<std::vector<bool>> drop(pages.size());
  for (const Candidate& c : candidates) {
    bool pageNumber = isPageNumberText(c.text);
    bool repeated = pagesPerKey[c.key].size() >= minRepeats;
    if (!pageNumber && !repeated) continue;
    if (drop[c.page].empty()) drop[c.page].assign(pages[c.page].words.size(), false);
    for (std::size_t index : c.wordIndices) drop[c.page][index] = true;
    if (!pageNumber && seen.insert(c.key).second) texts.push_back(c.text);
  }
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (drop[p].empty()) continue;
    std::vector<TextWord> kept;
    for (std::size_t i = 0; i < pages[p].words.size(); ++i)
      if (!drop[p][i]) kept.push_back(std::move(pages[p].words[i]));
    pages[p].words = std::move(kept);
  }
  return texts;
}

}  // namespace tessaly
