// SPDX-License-Identifier: GPL-3.0-or-later
// Line grouping by vertical overlap and word joining by horizontal gap.
#include "converters/pdf/textlines.h"

#include <algorithm>
#include <utility>

namespace tessaly {
namespace {

constexpr double kSameLineOverlap = 0.5;  // share of the word's height
constexpr double kSpaceGap = 1.0 / 6.0;   // share of the font size
constexpr std::size_t kShortLine = 32;    // words; longer lines are sorted by std::stable_sort

}  // namespace

double median(std::vector<double>& values) {
  if (values.empty()) return 0;
  auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

template <class Word>
LineRuns groupLines(const std::vector<Word>& words) {
  LineRuns runs;
  std::vector<std::size_t>& order = runs.order;
  // Top to bottom by the middle of the box, ties in the words' order: a plain sort of
  // (middle, index) pairs gives the order a stable sort by middle gives, faster, as it
  // compares keys held side by side instead of reaching into the words.
  std::vector<std::pair<double, std::size_t>> byCenter(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) byCenter[i] = {(words[i].top + words[i].bottom) / 2, i};
  // Words drawn top to bottom often come in this order already.
  if (!std::is_sorted(byCenter.begin(), byCenter.end())) std::sort(byCenter.begin(), byCenter.end());
  order.resize(words.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = byCenter[i].second;

  double lineTop = 0, lineBottom = 0;
  for (std::size_t at = 0; at < order.size(); ++at) {
    const Word& word = words[order[at]];
    double height = std::max(word.bottom - word.top, 0.01);
    double overlap = std::min(lineBottom, word.bottom) - std::max(lineTop, word.top);
    // Compared with the line's first word only: a growing extent would let tall words
    // chain neighbouring lines together.
    if (at > 0 && overlap >= kSameLineOverlap * height) continue;
    if (at > 0) runs.starts.push_back(at);
    lineTop = word.top;
    lineBottom = word.bottom;
  }
  if (!order.empty()) runs.starts.push_back(order.size());
  // Each line left to right, ties in their top-to-bottom order. Most lines are short,
  // and for those a stable insertion sort beats std::stable_sort's buffer.
  auto leftOf = [&](std::size_t a, std::size_t b) { return words[a].left < words[b].left; };
  for (std::size_t line = 0; line < runs.count(); ++line) {
    const std::size_t first = runs.starts[line], end = runs.starts[line + 1];
    if (end - first > kShortLine) {
      std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(first),
                       order.begin() + static_cast<std::ptrdiff_t>(end), leftOf);
      continue;
    }
    for (std::size_t i = first + 1; i < end; ++i) {
      const std::size_t index = order[i];
      std::size_t j = i;
      for (; j > first && words[order[j - 1]].left > words[index].left; --j) order[j] = order[j - 1];
      order[j] = index;
    }
  }
  return runs;
}

template LineRuns groupLines(const std::vector<TextWord>&);
template LineRuns groupLines(const std::vector<WordBox>&);

TextLine makeLine(const std::vector<TextWord>& words, std::span<const std::size_t> indices) {
  TextLine line;
  bool first = true;
  const TextWord* previous = nullptr;
  for (std::size_t index : indices) {
    const TextWord& word = words[index];
    if (first) {
      line.left = word.left;
      line.top = word.top;
      line.right = word.right;
      line.bottom = word.bottom;
      line.firstWordWidth = word.right - word.left;
      first = false;
    } else {
      line.left = std::min(line.left, word.left);
      line.top = std::min(line.top, word.top);
      line.right = std::max(line.right, word.right);
      line.bottom = std::max(line.bottom, word.bottom);
    }
    line.fontSize = std::max(line.fontSize, word.fontSize);
    if (previous != nullptr) {
      double gap = word.left - previous->right;
      if (previous->spaceAfter || gap > kSpaceGap * std::max(previous->fontSize, word.fontSize))
        line.text.push_back(' ');
    }
    line.text += word.text;
    previous = &word;
  }
  return line;
}

std::vector<TextLine> buildLines(const std::vector<TextWord>& words) {
  std::vector<TextLine> lines;
  const LineRuns runs = groupLines(words);
  lines.reserve(runs.count());
  for (std::size_t i = 0; i < runs.count(); ++i) lines.push_back(makeLine(words, runs.line(i)));
  return lines;
}

}  // namespace tessaly
