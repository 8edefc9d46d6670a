// SPDX-License-Identifier: GPL-3.0-or-later
// Header and footer detection by position and repetition across nearby pages.
#include "converters/pdf/furniture.h"

#include <algorithm>
#include <cctype>

#include "converters/common/htmlwriter.h"
#include "converters/common/pagenumber.h"
#include "converters/pdf/textlines.h"

namespace tessaly {
namespace {

// Strips repeated edge lines and page numbers from a stream of pages held in a sliding window.
// addPage collects the lines near a page's edges and counts in pagesPerKey_ how many held pages
// carry each key. Once enough later pages have come, or finish was called, decide drops the
// repeated lines and queues the page for nextPage. Pages leave in the order they came; without
// finish the last ones stay held.
constexpr double kEdgeBand = 0.15;        // share of the page height at top and bottom
constexpr std::size_t kLinesPerEdge = 2;  // candidate lines at each edge
constexpr std::size_t kMinRepeatDivisor = 10;  // repeats needed: pages / 10, at least 2

// Lines that differ only in digits share a key: "Page 12" and "Page 47" at the top both give
// "TPage ##", but "Page 9" gives "TPage #". The prefix keeps equal texts at top and bottom apart.
std::string keyOf(const std::string& text, bool top) {
  std::string key = top ? "T" : "B";
  for (char c : text) key.push_back(std::isdigit(static_cast<unsigned char>(c)) ? '#' : c);
  return key;
}

// Words can reach below the stated height; the bottom band is then measured from the lowest word.
double pageBottom(const PageText& page) {
  double bottom = page.height;
  for (const TextWord& w : page.words) bottom = std::max(bottom, w.bottom);
  return bottom;
}

}  // namespace

std::vector<FurnitureFilter::Candidate> FurnitureFilter::findCandidates(const PageText& page) {
  std::vector<Candidate> candidates;
  if (page.words.empty()) return candidates;
  const double height = pageBottom(page);
  const LineRuns lines = groupLines(page.words);
  for (std::size_t i = 0; i < lines.count() && i < kLinesPerEdge; ++i) {
    TextLine line = makeLine(page.words, lines.line(i));
    // The whole line must lie in the band: on a page 800 high a top line ends by 120, and a bottom
    // line starts at 680 or lower.
    if (line.bottom > kEdgeBand * height) break;
    const std::span<const std::size_t> indices = lines.line(i);
    candidates.push_back({true, {indices.begin(), indices.end()}, cleanParagraph(line.text), ""});
  }
  for (std::size_t i = 0; i < lines.count() && i < kLinesPerEdge; ++i) {
    const std::span<const std::size_t> indices = lines.line(lines.count() - 1 - i);
    if (lines.count() - 1 - i < kLinesPerEdge && !candidates.empty() && candidates.back().top &&
        std::ranges::equal(candidates.back().wordIndices, indices))
      break;  // a short page: the line is already a top candidate
    TextLine line = makeLine(page.words, indices);
    if (line.top < (1 - kEdgeBand) * height) break;
    candidates.push_back({false, {indices.begin(), indices.end()}, cleanParagraph(line.text), ""});
  }
  for (Candidate& c : candidates) c.key = keyOf(c.text, c.top);
  return candidates;
}

void FurnitureFilter::addPage(PageText page) {
  HeldPage held;
  held.candidates = findCandidates(page);
  held.page = std::move(page);
  // A page counts once per key, even when two of its lines share it.
  for (const Candidate& c : held.candidates)
    if (held.keys.insert(c.key).second) ++pagesPerKey_[c.key];
  held_.push_back(std::move(held));
  ++added_;
  decideReadyPages();
}

void FurnitureFilter::finish() {
  finished_ = true;
  decideReadyPages();
}

bool FurnitureFilter::nextPage(PageText& page) {
  if (ready_.empty()) return false;
  page = std::move(ready_.front());
  ready_.pop_front();
  return true;
}

void FurnitureFilter::decideReadyPages() {
  while (nextToDecide_ < added_ && (finished_ || added_ > nextToDecide_ + kFurnitureReach)) {
    // Pages more than kFurnitureReach before the page to decide no longer count.
    while (firstHeld_ + kFurnitureReach < nextToDecide_) {
      // Takes back what addPage counted; keys therefore has to outlive decide, which clears only
      // the candidates and the page.
      for (const std::string& key : held_.front().keys)
        if (--pagesPerKey_[key] == 0) pagesPerKey_.erase(key);
      held_.pop_front();
      ++firstHeld_;
    }
    decide(held_[nextToDecide_ - firstHeld_]);
    ++nextToDecide_;
  }
}

// With 45 pages held a key needs 4 of them, with 12 held the minimum of 2. Page numbers go without
// any repeat and are not recorded in texts_.
void FurnitureFilter::decide(HeldPage& held) {
  // The held pages are exactly those within reach of this one.
  const std::size_t minRepeats = std::max<std::size_t>(2, held_.size() / kMinRepeatDivisor);
  std::vector<bool> drop;
  for (const Candidate& c : held.candidates) {
    bool pageNumber = isPageNumberText(c.text);
    bool repeated = pagesPerKey_[c.key] >= minRepeats;
    if (!pageNumber && !repeated) continue;
    if (!pageNumber && !seen_.contains(c.key)) {
      // Once the list is full, a new repeated text stays in its page instead of vanishing
      // unrecorded.
      if (seen_.size() >= kMaxTexts) continue;
      seen_.insert(c.key);
      texts_.push_back(c.text);
    }
    if (drop.empty()) drop.assign(held.page.words.size(), false);
    for (std::size_t index : c.wordIndices) drop[index] = true;
  }
  PageText page = std::move(held.page);
  held.page = PageText{};
  if (!drop.empty()) {
    std::vector<TextWord> kept;
    for (std::size_t i = 0; i < page.words.size(); ++i)
      if (!drop[i]) kept.push_back(std::move(page.words[i]));
    page.words = std::move(kept);
  }
  held.candidates.clear();
  ready_.push_back(std::move(page));
}

}  // namespace tessaly
