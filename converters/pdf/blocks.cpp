// SPDX-License-Identifier: GPL-3.0-or-later
// Recursive XY cuts: vertical cuts at column gutters that run through the whole height of
// a region, horizontal cuts at empty bands; a region with gutters and row-like bands is a
// table and is cut into rows first.
#include "converters/pdf/blocks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "converters/pdf/textlines.h"

namespace tessaly {
namespace {

constexpr double kMinGutter = 0.7;       // column gutter, in font sizes
constexpr double kWideGutter = 3.0;      // a gutter this wide needs no second line
constexpr double kOverWordGap = 1.6;     // gutter over the usual gap between words
constexpr double kMaxWordGap = 1.5;      // widest word gap of loosely justified lines
constexpr double kAlignSlack = 0.5;      // lines right of a gutter start this close to it
constexpr double kMinBand = 0.3;  // empty band beyond the usual line gap, in font sizes
constexpr double kMaxLineGap = 1.0;  // largest usual line gap (double spacing), in font sizes
constexpr double kMaxLinesPerRow = 3.0;  // average lines between row bands in a table
constexpr int kMaxDepth = 60;
constexpr std::size_t kMaxBandsTried = 8;
// Past this many words a region is left as it is: cuts cost a sort per level.
constexpr std::size_t kMaxWordsToCut = 20000;
// Steps of the coverage test per gap width, and its most steps beyond one per word.
constexpr double kCoverageStepsPerGap = 4;
constexpr double kMaxExtraCoverageSteps = 4096;

struct Gap {
  double start = 0, end = 0;  // the empty band
  double width() const { return end - start; }
  double middle() const { return (start + end) / 2; }
};

// The geometry below takes the words or their boxes (Word: TextWord or WordBox): the cuts
// try gutters and bands on boxes, and move the words only for the cut they make.

// Empty bands between the projections of the words on one axis, widest first.
template <class Word>
std::vector<Gap> emptyBands(const std::vector<Word>& words, bool horizontalAxis) {
  std::vector<std::pair<double, double>> spans;
  spans.reserve(words.size());
  for (const Word& w : words) spans.emplace_back(horizontalAxis ? w.left : w.top, horizontalAxis ? w.right : w.bottom);
  if (!std::is_sorted(spans.begin(), spans.end())) std::sort(spans.begin(), spans.end());
  std::vector<Gap> gaps;
  double reach = spans.empty() ? 0 : spans.front().second;
  for (std::size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].first > reach) gaps.push_back({reach, spans[i].first});
    reach = std::max(reach, spans[i].second);
  }
  std::stable_sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.width() > b.width(); });
  return gaps;
}

double medianFontSize(const std::vector<WordBox>& words) {
  std::vector<double> sizes;
  sizes.reserve(words.size());
  for (const WordBox& w : words) sizes.push_back(w.fontSize);
  return std::max(median(sizes), 1.0);
}

double medianHeight(const std::vector<WordBox>& words) {
  std::vector<double> heights;
  heights.reserve(words.size());
  for (const WordBox& w : words) heights.push_back(w.bottom - w.top);
  return std::max(median(heights), 0.5);
}

template <class Word>
double middleOf(const Word& w, bool horizontalAxis) {
  return horizontalAxis ? (w.left + w.right) / 2 : (w.top + w.bottom) / 2;
}

// Words split at position along an axis (by the middle of their box), in their order;
// the sides get copies. Counted first, so that neither side grows by reallocation.
template <class Word>
void splitCopy(const std::vector<Word>& words, double position, bool horizontalAxis,
               std::vector<Word>& before, std::vector<Word>& after) {
  std::size_t beforeCount = 0;
  for (const Word& w : words) beforeCount += middleOf(w, horizontalAxis) < position ? 1 : 0;
  before.reserve(beforeCount);
  after.reserve(words.size() - beforeCount);
  for (const Word& w : words) (middleOf(w, horizontalAxis) < position ? before : after).push_back(w);
}

// The usual empty space between one line's box and the next one's (0 when they touch).
double usualLineGap(const std::vector<WordBox>& words, const LineRuns& lines) {
  std::vector<double> gaps;
  for (std::size_t i = 1; i < lines.count(); ++i) {
    double bottom = words[lines.front(i - 1)].bottom;
    double top = words[lines.front(i)].top;
    gaps.push_back(std::max(0.0, top - bottom));
  }
  return median(gaps);
}

// True when the words' horizontal extents leave no empty band of `width` or more between
// them, found in one pass without sorting: the region's extent is divided into steps of
// a quarter of width, and no two neighbouring steps are both untouched by words. Such a
// band would hold at least two neighbouring whole steps that no word touches, rounding
// included; a narrower gap, such as a word space, may hold one. False means "maybe";
// also for regions so wide that the steps would cost more than sorting.
bool noHorizontalGapOf(const std::vector<WordBox>& words, double width) {
  if (words.empty() || !(width > 0)) return false;
  double left = words.front().left, right = words.front().right;
  for (const WordBox& w : words) {
    left = std::min(left, w.left);
    right = std::max(right, w.right);
  }
  const double step = width / kCoverageStepsPerGap;
  const double steps = (right - left) / step + 1;
  if (!(steps < static_cast<double>(words.size()) + kMaxExtraCoverageSteps)) return false;
  // Words opening (+1) and closing (-1) at their first and past their last step.
  std::vector<int> change(static_cast<std::size_t>(steps) + 2, 0);
  const std::size_t last = change.size() - 2;
  for (const WordBox& w : words) {
    ++change[std::min(static_cast<std::size_t>((w.left - left) / step), last)];
    --change[std::min(static_cast<std::size_t>((w.right - left) / step), last) + 1];
  }
  int open = 0;
  bool previousEmpty = false;
  for (std::size_t i = 0; i <= last; ++i) {
    open += change[i];
    if (open == 0 && previousEmpty) return false;
    previousEmpty = open == 0;
  }
  return true;
}

// The widest column gutter of a region: an empty vertical band at least kMinGutter font
// sizes wide and clearly wider than the usual word gap. Narrower than kWideGutter, one side must hold two lines or more, so that a
// wide space inside a single line is no gutter. Most lines right of it must start at its
// edge: a river of word gaps that happens to run through a few lines does not.
// lines: groupLines(words).
std::optional<Gap> findGutter(const std::vector<WordBox>& words, const LineRuns& lines, double fontSize) {
  // Most regions are running text without any gap as wide as the narrowest gutter.
  if (noHorizontalGapOf(words, kMinGutter * fontSize)) return std::nullopt;
  // Loosely justified lines have wide word gaps; a gutter is clearly wider than those.
  // Gaps of one and a half font sizes or more are gutters or cell gaps, not word gaps.
  std::vector<double> wordGaps;
  for (std::size_t line = 0; line < lines.count(); ++line) {
    for (std::size_t i = lines.starts[line] + 1; i < lines.starts[line + 1]; ++i) {
      double gap = words[lines.order[i]].left - words[lines.order[i - 1]].right;
      if (gap > 0 && gap < kMaxWordGap * fontSize) wordGaps.push_back(gap);
    }
  }
  const double minWidth = std::max(kMinGutter * fontSize, kOverWordGap * median(wordGaps));
  for (const Gap& gutter : emptyBands(words, true)) {
    if (gutter.width() < minWidth) break;
    std::vector<WordBox> left, right;
    splitCopy(words, gutter.middle(), true, left, right);
    const LineRuns rightLines = groupLines(right);
    if (gutter.width() < kWideGutter * fontSize && rightLines.count() < 2 && groupLines(left).count() < 2) continue;
    std::size_t aligned = 0;
    for (std::size_t line = 0; line < rightLines.count(); ++line)
      aligned += right[rightLines.front(line)].left <= gutter.end + kAlignSlack * fontSize ? 1 : 0;
    if (aligned * 10 >= rightLines.count() * 6) return gutter;
  }
  return std::nullopt;
}

constexpr std::size_t kNotAPrefix = static_cast<std::size_t>(-1);

// How many boxes lie above position (by their middle) when those are exactly the first
// ones; kNotAPrefix when a box above follows one below.
std::size_t abovePrefix(const std::vector<WordBox>& boxes, double position) {
  std::size_t count = 0;
  while (count < boxes.size() && middleOf(boxes[count], false) < position) ++count;
  for (std::size_t k = count; k < boxes.size(); ++k)
    if (middleOf(boxes[k], false) < position) return kNotAPrefix;
  return count;
}

// One side of a region cut at an empty band across it: its word boxes, lines and
// empty bands across.
struct BandSide {
  std::vector<WordBox> boxes;
  LineRuns lines;
  std::vector<Gap> bands;
};

// The boxes of a region cut at its empty band `band` into the words above and below it,
// with the region's lines and bands (groupLines(boxes), emptyBands(boxes, false))
// divided up. Every word lies wholly on one side of an empty band, so no line joins
// words of both sides and every other band lies wholly on one side as well: the sides'
// lines and bands are exactly those that groupLines and emptyBands would find again,
// at the cost of one pass instead of two sorts.
void splitAtBand(const std::vector<WordBox>& boxes, const LineRuns& lines, const std::vector<Gap>& bands,
                 const Gap& band, BandSide& above, BandSide& below) {
  const double middle = band.middle();
  const std::size_t aboveCount = abovePrefix(boxes, middle);
  if (aboveCount != kNotAPrefix) {
    // The usual case, text drawn top to bottom: the words above come first, and both
    // sides are runs of the region that are copied whole.
    const auto split = boxes.begin() + static_cast<std::ptrdiff_t>(aboveCount);
    above.boxes.assign(boxes.begin(), split);
    below.boxes.assign(split, boxes.end());
    above.lines.order.reserve(aboveCount);
    below.lines.order.reserve(boxes.size() - aboveCount);
    for (std::size_t line = 0; line < lines.count(); ++line) {
      const bool isAbove = lines.front(line) < aboveCount;
      BandSide& side = isAbove ? above : below;
      const std::size_t shift = isAbove ? 0 : aboveCount;
      for (std::size_t index : lines.line(line)) side.lines.order.push_back(index - shift);
      side.lines.starts.push_back(side.lines.order.size());
    }
  } else {
    std::vector<std::size_t> sideIndex(boxes.size());
    std::vector<char> isAbove(boxes.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      isAbove[i] = middleOf(boxes[i], false) < middle;
      count += isAbove[i] ? 1 : 0;
    }
    above.boxes.reserve(count);
    below.boxes.reserve(boxes.size() - count);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      BandSide& side = isAbove[i] ? above : below;
      sideIndex[i] = side.boxes.size();
      side.boxes.push_back(boxes[i]);
    }
    above.lines.order.reserve(count);
    below.lines.order.reserve(boxes.size() - count);
    for (std::size_t line = 0; line < lines.count(); ++line) {
      BandSide& side = isAbove[lines.front(line)] ? above : below;
      for (std::size_t index : lines.line(line)) side.lines.order.push_back(sideIndex[index]);
      side.lines.starts.push_back(side.lines.order.size());
    }
  }
  for (const Gap& gap : bands) {
    if (gap.end <= band.start) {
      above.bands.push_back(gap);
    } else if (gap.start >= band.end) {
      below.bands.push_back(gap);
    }
  }
}

// What a trial cut found out about one side: its boxes, lines and bands, and its
// gutter at a font size. The side, cut next as a region of its own, reuses them, the
// gutter only when its own median font size is the same.
struct KnownSide {
  bool known = false;
  BandSide side;
  double fontSize = 0;
  std::optional<Gap> gutter;
};

bool overlaps(const Gap& a, const Gap& b) { return a.start < b.end && b.start < a.end; }

// A region is a list of indices into the page's words, in the words' order: trying and
// making cuts moves indices, and each word moves once, into the block it ends in.
using Region = std::vector<std::uint32_t>;

// The region's indices split at position along an axis, by the middle of each word's
// box (boxes[k] is the box of region[k]), in their order.
void splitRegion(const Region& region, const std::vector<WordBox>& boxes, double position, bool horizontalAxis,
                 Region& before, Region& after) {
  if (!horizontalAxis) {
    const std::size_t aboveCount = abovePrefix(boxes, position);
    if (aboveCount != kNotAPrefix) {
      const auto split = region.begin() + static_cast<std::ptrdiff_t>(aboveCount);
      before.assign(region.begin(), split);
      after.assign(split, region.end());
      return;
    }
  }
  std::size_t beforeCount = 0;
  for (const WordBox& b : boxes) beforeCount += middleOf(b, horizontalAxis) < position ? 1 : 0;
  before.reserve(beforeCount);
  after.reserve(region.size() - beforeCount);
  for (std::size_t k = 0; k < region.size(); ++k)
    (middleOf(boxes[k], horizontalAxis) < position ? before : after).push_back(region[k]);
}

class Cutter {
 public:
  Cutter(std::vector<TextWord>& words, std::vector<TextBlock>& out) : words_(words), out_(out) {}

  void cut(Region region, BlockStart start, int depth, KnownSide known = {}) {
    if (region.empty()) return;
    if (region.size() == 1 || depth >= kMaxDepth || region.size() > kMaxWordsToCut) {
      emit(region, start);
      return;
    }
    std::vector<WordBox> boxes;
    if (known.known) {
      boxes = std::move(known.side.boxes);
    } else {
      boxes.reserve(region.size());
      for (std::uint32_t i : region) {
        const TextWord& w = words_[i];
        boxes.push_back({w.left, w.top, w.right, w.bottom, w.fontSize});
      }
    }
    const double fontSize = medianFontSize(boxes);
    std::vector<Gap> bands = known.known ? std::move(known.side.bands) : emptyBands(boxes, false);
    // With wide line spacing every line has an empty band above it; only bands clearly
    // wider than the usual gap between lines separate paragraphs, rows or sections.
    // The usual gap is capped at double spacing: in a region of a few lines a wide gap
    // would otherwise count as usual.
    LineRuns lines = known.known ? std::move(known.side.lines) : groupLines(boxes);
    const double minBand = std::min(usualLineGap(boxes, lines), kMaxLineGap * fontSize) + kMinBand * fontSize;

    const std::optional<Gap> gutter =
        known.known && known.fontSize == fontSize ? known.gutter : findGutter(boxes, lines, fontSize);
    if (gutter) {
      if (isTable(region, boxes, bands, *gutter, fontSize)) {
        cutRows(region, boxes, bands, start, fontSize);
        return;
      }
      Region left, right;
      splitRegion(region, boxes, gutter->middle(), true, left, right);
      release(region, boxes, lines, bands);
      cut(std::move(left), start, depth + 1);
      cut(std::move(right), BlockStart::Column, depth + 1);
      return;
    }
    // No gutter runs through the whole region. Cut at the widest band, but not at one
    // that lies inside a column layout (both sides with a gutter at the same place):
    // that would read the columns' upper halves before their lower halves.
    std::size_t tried = 0;
    for (const Gap& band : bands) {
      if (band.width() < minBand || ++tried > kMaxBandsTried) break;
      BandSide above, below;
      splitAtBand(boxes, lines, bands, band, above, below);
      std::optional<Gap> upper = findGutter(above.boxes, above.lines, fontSize);
      std::optional<Gap> lower = findGutter(below.boxes, below.lines, fontSize);
      if (upper && lower && overlaps(*upper, *lower)) continue;
      Region aboveRegion, belowRegion;
      splitRegion(region, boxes, band.middle(), false, aboveRegion, belowRegion);
      release(region, boxes, lines, bands);  // band is not used past this point
      cut(std::move(aboveRegion), start, depth + 1, {true, std::move(above), fontSize, upper});
      cut(std::move(belowRegion), BlockStart::Gap, depth + 1, {true, std::move(below), fontSize, lower});
      return;
    }
    emit(region, start);
  }

 private:
  // The block of a region's words, which move out of the page: each is in one block.
  void emit(const Region& region, BlockStart start) {
    TextBlock block{start, {}};
    block.words.reserve(region.size());
    for (std::uint32_t i : region) block.words.push_back(std::move(words_[i]));
    out_.push_back(std::move(block));
  }

  // Frees what a region no longer needs once its sides are known, so that memory does
  // not pile up along a deep recursion.
  static void release(Region& region, std::vector<WordBox>& boxes, LineRuns& lines, std::vector<Gap>& bands) {
    region = {};
    boxes = {};
    lines = {};
    bands = {};
  }

  // A table and two columns of text both show a gutter and, with wide line spacing,
  // empty bands between all lines. A table has few lines between its row bands, and its
  // rows do not run on: the next line on the same side rarely starts in lower case.
  bool isTable(const Region& region, const std::vector<WordBox>& boxes, const std::vector<Gap>& bands,
               const Gap& gutter, double fontSize) const {
    int rowBands = 0;
    for (const Gap& band : bands) rowBands += band.width() >= kMinBand * fontSize ? 1 : 0;
    if (rowBands < 2) return false;
    double top = boxes.front().top, bottom = boxes.front().bottom;
    for (const WordBox& b : boxes) {
      top = std::min(top, b.top);
      bottom = std::max(bottom, b.bottom);
    }
    double lines = (bottom - top) / (medianHeight(boxes) * 1.15);
    if (lines / (rowBands + 1) > kMaxLinesPerRow) return false;
    std::vector<TextWord> left;
    for (std::size_t k = 0; k < region.size(); ++k)
      if (middleOf(boxes[k], true) < gutter.middle()) left.push_back(words_[region[k]]);
    std::vector<TextLine> leftLines = buildLines(left);
    int runOn = 0;
    for (std::size_t i = 1; i < leftLines.size(); ++i) {
      auto first = static_cast<unsigned char>(leftLines[i].text.front());
      runOn += (first >= 'a' && first <= 'z') || first >= 0xDF ? 1 : 0;
    }
    return runOn * 10 < static_cast<int>(leftLines.size()) * 3;
  }

  void cutRows(const Region& region, const std::vector<WordBox>& boxes, const std::vector<Gap>& bands,
               BlockStart start, double fontSize) {
    std::vector<double> cuts;
    for (const Gap& band : bands)
      if (band.width() >= kMinBand * fontSize) cuts.push_back(band.middle());
    std::sort(cuts.begin(), cuts.end());
    std::vector<Region> rows(cuts.size() + 1);
    std::vector<std::vector<WordBox>> rowBoxes(cuts.size() + 1);
    for (std::size_t k = 0; k < region.size(); ++k) {
      double middle = (boxes[k].top + boxes[k].bottom) / 2;
      auto row = static_cast<std::size_t>(std::upper_bound(cuts.begin(), cuts.end(), middle) - cuts.begin());
      rows[row].push_back(region[k]);
      rowBoxes[row].push_back(boxes[k]);
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
      cutCells(rows[row], rowBoxes[row], start, fontSize);
      start = BlockStart::Gap;
    }
  }

  // Cells of one row: split at every gutter, left to right, each cell a block.
  void cutCells(const Region& row, const std::vector<WordBox>& boxes, BlockStart start, double fontSize) {
    if (row.empty()) return;
    std::vector<double> cuts;
    for (const Gap& gutter : emptyBands(boxes, true))
      if (gutter.width() >= kMinGutter * fontSize) cuts.push_back(gutter.middle());
    std::sort(cuts.begin(), cuts.end());
    std::vector<Region> cells(cuts.size() + 1);
    for (std::size_t k = 0; k < row.size(); ++k) {
      double middle = (boxes[k].left + boxes[k].right) / 2;
      cells[static_cast<std::size_t>(std::upper_bound(cuts.begin(), cuts.end(), middle) - cuts.begin())].push_back(row[k]);
    }
    for (const Region& cell : cells) {
      if (cell.empty()) continue;
      emit(cell, start);
      start = BlockStart::Gap;
    }
  }

  std::vector<TextWord>& words_;
  std::vector<TextBlock>& out_;
};

}  // namespace

std::vector<TextBlock> splitIntoBlocks(std::vector<TextWord> words) {
  std::vector<TextBlock> blocks;
  Region all(words.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint32_t>(i);
  Cutter(words, blocks).cut(std::move(all), BlockStart::Page, 0);
  return blocks;
}

}  // namespace tessaly
