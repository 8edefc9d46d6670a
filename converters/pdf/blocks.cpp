// SPDX-License-Identifier: GPL-3.0-or-later
// Recursive XY cuts: vertical cuts at column gutters that run through the whole height of
// a region, horizontal cuts at empty bands; a region with gutters and row-like bands is a
// table and is cut into rows first.
#include "converters/pdf/blocks.h"

#include <algorithm>
#include <cmath>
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
  std::sort(spans.begin(), spans.end());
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

double medianHeight(const std::vector<TextWord>& words) {
  std::vector<double> heights;
  heights.reserve(words.size());
  for (const TextWord& w : words) heights.push_back(w.bottom - w.top);
  return std::max(median(heights), 0.5);
}

// Words split at position along an axis (by the middle of their box), in their order.
template <class Word>
void splitAt(std::vector<Word>& words, double position, bool horizontalAxis,
             std::vector<Word>& before, std::vector<Word>& after) {
  for (Word& w : words) {
    double middle = horizontalAxis ? (w.left + w.right) / 2 : (w.top + w.bottom) / 2;
    (middle < position ? before : after).push_back(std::move(w));
  }
  words.clear();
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

// The widest column gutter of a region: an empty vertical band at least kMinGutter font
// sizes wide and clearly wider than the usual word gap. Narrower than kWideGutter, one side must hold two lines or more, so that a
// wide space inside a single line is no gutter. Most lines right of it must start at its
// edge: a river of word gaps that happens to run through a few lines does not.
// lines: groupLines(words).
std::optional<Gap> findGutter(const std::vector<WordBox>& words, const LineRuns& lines, double fontSize) {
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
    std::vector<WordBox> left, right, copy = words;
    splitAt(copy, gutter.middle(), true, left, right);
    const LineRuns rightLines = groupLines(right);
    if (gutter.width() < kWideGutter * fontSize && rightLines.count() < 2 && groupLines(left).count() < 2) continue;
    std::size_t aligned = 0;
    for (std::size_t line = 0; line < rightLines.count(); ++line)
      aligned += right[rightLines.front(line)].left <= gutter.end + kAlignSlack * fontSize ? 1 : 0;
    if (aligned * 10 >= rightLines.count() * 6) return gutter;
  }
  return std::nullopt;
}

// What a trial cut found out about one side: its lines, and its gutter at a font size.
// The side, cut next as a region of its own, reuses the lines, and the gutter when its
// own median font size is the same.
struct KnownSide {
  bool known = false;
  LineRuns lines;
  double fontSize = 0;
  std::optional<Gap> gutter;
};

bool overlaps(const Gap& a, const Gap& b) { return a.start < b.end && b.start < a.end; }

class Cutter {
 public:
  explicit Cutter(std::vector<TextBlock>& out) : out_(out) {}

  void cut(std::vector<TextWord> words, BlockStart start, int depth, KnownSide known = {}) {
    if (words.empty()) return;
    if (words.size() == 1 || depth >= kMaxDepth || words.size() > kMaxWordsToCut) {
      out_.push_back({start, std::move(words)});
      return;
    }
    std::vector<WordBox> boxes;
    boxes.reserve(words.size());
    for (const TextWord& w : words) boxes.push_back({w.left, w.top, w.right, w.bottom, w.fontSize});
    const double fontSize = medianFontSize(boxes);
    std::vector<Gap> bands = emptyBands(boxes, false);
    // With wide line spacing every line has an empty band above it; only bands clearly
    // wider than the usual gap between lines separate paragraphs, rows or sections.
    // The usual gap is capped at double spacing: in a region of a few lines a wide gap
    // would otherwise count as usual.
    LineRuns lines = known.known ? std::move(known.lines) : groupLines(boxes);
    const double minBand = std::min(usualLineGap(boxes, lines), kMaxLineGap * fontSize) + kMinBand * fontSize;

    const std::optional<Gap> gutter =
        known.known && known.fontSize == fontSize ? known.gutter : findGutter(boxes, lines, fontSize);
    if (gutter) {
      if (isTable(words, bands, *gutter, fontSize)) {
        cutRows(std::move(words), bands, start, fontSize);
        return;
      }
      std::vector<TextWord> left, right;
      splitAt(words, gutter->middle(), true, left, right);
      release(words, boxes, lines, bands);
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
      std::vector<WordBox> above, below, copy = boxes;
      splitAt(copy, band.middle(), false, above, below);
      LineRuns aboveLines = groupLines(above), belowLines = groupLines(below);
      std::optional<Gap> upper = findGutter(above, aboveLines, fontSize);
      std::optional<Gap> lower = findGutter(below, belowLines, fontSize);
      if (upper && lower && overlaps(*upper, *lower)) continue;
      const double middle = band.middle();
      std::vector<TextWord> aboveWords, belowWords;
      splitAt(words, middle, false, aboveWords, belowWords);
      above = {};
      below = {};
      copy = {};
      release(words, boxes, lines, bands);  // band is not used past this point
      cut(std::move(aboveWords), start, depth + 1, {true, std::move(aboveLines), fontSize, upper});
      cut(std::move(belowWords), BlockStart::Gap, depth + 1, {true, std::move(belowLines), fontSize, lower});
      return;
    }
    out_.push_back({start, std::move(words)});
  }

 private:
  // Frees what a region no longer needs once its sides are known, so that memory does
  // not pile up along a deep recursion.
  static void release(std::vector<TextWord>& words, std::vector<WordBox>& boxes, LineRuns& lines,
                      std::vector<Gap>& bands) {
    words = {};
    boxes = {};
    lines = {};
    bands = {};
  }

  // A table and two columns of text both show a gutter and, with wide line spacing,
  // empty bands between all lines. A table has few lines between its row bands, and its
  // rows do not run on: the next line on the same side rarely starts in lower case.
  static bool isTable(const std::vector<TextWord>& words, const std::vector<Gap>& bands,
                      const Gap& gutter, double fontSize) {
    int rowBands = 0;
    for (const Gap& band : bands) rowBands += band.width() >= kMinBand * fontSize ? 1 : 0;
    if (rowBands < 2) return false;
    double top = words.front().top, bottom = words.front().bottom;
    for (const TextWord& w : words) {
      top = std::min(top, w.top);
      bottom = std::max(bottom, w.bottom);
    }
    double lines = (bottom - top) / (medianHeight(words) * 1.15);
    if (lines / (rowBands + 1) > kMaxLinesPerRow) return false;
    std::vector<TextWord> left, right, copy = words;
    splitAt(copy, gutter.middle(), true, left, right);
    std::vector<TextLine> leftLines = buildLines(left);
    int runOn = 0;
    for (std::size_t i = 1; i < leftLines.size(); ++i) {
      auto first = static_cast<unsigned char>(leftLines[i].text.front());
      runOn += (first >= 'a' && first <= 'z') || first >= 0xDF ? 1 : 0;
    }
    return runOn * 10 < static_cast<int>(leftLines.size()) * 3;
  }

  void cutRows(std::vector<TextWord> words, const std::vector<Gap>& bands, BlockStart start, double fontSize) {
    std::vector<double> cuts;
    for (const Gap& band : bands)
      if (band.width() >= kMinBand * fontSize) cuts.push_back(band.middle());
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::vector<TextWord>> rows(cuts.size() + 1);
    for (TextWord& w : words) {
      double middle = (w.top + w.bottom) / 2;
      auto row = static_cast<std::size_t>(std::upper_bound(cuts.begin(), cuts.end(), middle) - cuts.begin());
      rows[row].push_back(std::move(w));
    }
    for (auto& row : rows) {
      cutCells(std::move(row), start, fontSize);
      start = BlockStart::Gap;
    }
  }

  // Cells of one row: split at every gutter, left to right, each cell a block.
  void cutCells(std::vector<TextWord> row, BlockStart start, double fontSize) {
    if (row.empty()) return;
    std::vector<double> cuts;
    for (const Gap& gutter : emptyBands(row, true))
      if (gutter.width() >= kMinGutter * fontSize) cuts.push_back(gutter.middle());
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::vector<TextWord>> cells(cuts.size() + 1);
    for (TextWord& w : row) {
      double middle = (w.left + w.right) / 2;
      cells[static_cast<std::size_t>(std::upper_bound(cuts.begin(), cuts.end(), middle) - cuts.begin())].push_back(std::move(w));
    }
    for (auto& cell : cells) {
      if (cell.empty()) continue;
      out_.push_back({start, std::move(cell)});
      start = BlockStart::Gap;
    }
  }

  std::vector<TextBlock>& out_;
};

}  // namespace

std::vector<TextBlock> splitIntoBlocks(std::vector<TextWord> words) {
  std::vector<TextBlock> blocks;
  Cutter(blocks).cut(std::move(words), BlockStart::Page, 0);
  return blocks;
}

}  // namespace tessaly
