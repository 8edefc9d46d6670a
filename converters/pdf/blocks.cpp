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

// Empty bands between the projections of the words on one axis, widest first.
std::vector<Gap> emptyBands(const std::vector<TextWord>& words, bool horizontalAxis) {
  std::vector<std::pair<double, double>> spans;
  spans.reserve(words.size());
  for (const TextWord& w : words) spans.emplace_back(horizontalAxis ? w.left : w.top, horizontalAxis ? w.right : w.bottom);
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

double medianFontSize(const std::vector<TextWord>& words) {
  std::vector<double> sizes;
  sizes.reserve(words.size());
  for (const TextWord& w : words) sizes.push_back(w.fontSize);
  return std::max(median(sizes), 1.0);
}

double medianHeight(const std::vector<TextWord>& words) {
  std::vector<double> heights;
  heights.reserve(words.size());
  for (const TextWord& w : words) heights.push_back(w.bottom - w.top);
  return std::max(median(heights), 0.5);
}

// Words split at position along an axis (by the middle of their box).
void splitAt(std::vector<TextWord>& words, double position, bool horizontalAxis,
             std::vector<TextWord>& before, std::vector<TextWord>& after) {
  for (TextWord& w : words) {
    double middle = horizontalAxis ? (w.left + w.right) / 2 : (w.top + w.bottom) / 2;
    (middle < position ? before : after).push_back(std::move(w));
  }
  words.clear();
}

// The usual empty space between one line's box and the next one's (0 when they touch).
double usualLineGap(const std::vector<TextWord>& words) {
  std::vector<std::vector<std::size_t>> lines = groupLines(words);
  std::vector<double> gaps;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    double bottom = words[lines[i - 1].front()].bottom;
    double top = words[lines[i].front()].top;
    gaps.push_back(std::max(0.0, top - bottom));
  }
  return median(gaps);
}

// The widest column gutter of a region: an empty vertical band at least kMinGutter font
// sizes wide and clearly wider than the usual word gap. Narrower than kWideGutter, one side must hold two lines or more, so that a
// wide space inside a single line is no gutter. Most lines right of it must start at its
// edge: a river of word gaps that happens to run through a few lines does not.
std::optional<Gap> findGutter(const std::vector<TextWord>& words, double fontSize) {
  // Loosely justified lines have wide word gaps; a gutter is clearly wider than those.
  // Gaps of one and a half font sizes or more are gutters or cell gaps, not word gaps.
  std::vector<double> wordGaps;
  for (const auto& line : groupLines(words)) {
    for (std::size_t i = 1; i < line.size(); ++i) {
      double gap = words[line[i]].left - words[line[i - 1]].right;
      if (gap > 0 && gap < kMaxWordGap * fontSize) wordGaps.push_back(gap);
    }
  }
  const double minWidth = std::max(kMinGutter * fontSize, kOverWordGap * median(wordGaps));
  for (const Gap& gutter : emptyBands(words, true)) {
    if (gutter.width() < minWidth) break;
    std::vector<TextWord> left, right, copy = words;
    splitAt(copy, gutter.middle(), true, left, right);
    std::vector<std::vector<std::size_t>> rightLines = groupLines(right);
    if (gutter.width() < kWideGutter * fontSize && rightLines.size() < 2 && groupLines(left).size() < 2) continue;
    std::size_t aligned = 0;
    for (const auto& line : rightLines) aligned += right[line.front()].left <= gutter.end + kAlignSlack * fontSize ? 1 : 0;
    if (aligned * 10 >= rightLines.size() * 6) return gutter;
  }
  return std::nullopt;
}

bool overlaps(const Gap& a, const Gap& b) { return a.start < b.end && b.start < a.end; }

class Cutter {
 public:
  explicit Cutter(std::vector<TextBlock>& out) : out_(out) {}

  void cut(std::vector<TextWord> words, BlockStart start, int depth) {
    if (words.empty()) return;
    if (words.size() == 1 || depth >= kMaxDepth || words.size() > kMaxWordsToCut) {
      out_.push_back({start, std::move(words)});
      return;
    }
    const double fontSize = medianFontSize(words);
    std::vector<Gap> bands = emptyBands(words, false);
    // With wide line spacing every line has an empty band above it; only bands clearly
    // wider than the usual gap between lines separate paragraphs, rows or sections.
    // The usual gap is capped at double spacing: in a region of a few lines a wide gap
    // would otherwise count as usual.
    const double minBand = std::min(usualLineGap(words), kMaxLineGap * fontSize) + kMinBand * fontSize;

    if (std::optional<Gap> gutter = findGutter(words, fontSize)) {
      if (isTable(words, bands, *gutter, fontSize)) {
        cutRows(std::move(words), bands, start, fontSize);
        return;
      }
      std::vector<TextWord> left, right;
      splitAt(words, gutter->middle(), true, left, right);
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
      std::vector<TextWord> above, below, copy = words;
      splitAt(copy, band.middle(), false, above, below);
      std::optional<Gap> upper = findGutter(above, fontSize);
      std::optional<Gap> lower = findGutter(below, fontSize);
      if (upper && lower && overlaps(*upper, *lower)) continue;
      cut(std::move(above), start, depth + 1);
      cut(std::move(below), BlockStart::Gap, depth + 1);
      return;
    }
    out_.push_back({start, std::move(words)});
  }

 private:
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
