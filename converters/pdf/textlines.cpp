// Line grouping by vertical overlap and word joining by horizontal gap.
#include "converters/pdf/textlines.h"

#include <algorithm>

namespace tessaly {
namespace {

constexpr double kSameLineOverlap = 0.5;  // share of the word's height
constexpr double kSpaceGap = 1.0 / 6.0;   // share of the font size

}  // namespace

double median(std::vector<double>& values) {
  if (values.empty()) return 0;
  auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

std::vector<std::vector<std::size_t>> groupLines(const std::vector<TextWord>& words) {
  std::vector<std::size_t> order(words.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto center = [&](std::size_t i) { return (words[i].top + words[i].bottom) / 2; };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return center(a) < center(b); });

  std::vector<std::vector<std::size_t>> lines;
  double lineTop = 0, lineBottom = 0;
  for (std::size_t index : order) {
    const TextWord& word = words[index];
    double height = std::max(word.bottom - word.top, 0.01);
    double overlap = std::min(lineBottom, word.bottom) - std::max(lineTop, word.top);
    // Compared with the line's first word only: a growing extent would let tall words
    // chain neighbouring lines together.
    if (!lines.empty() && overlap >= kSameLineOverlap * height) {
      lines.back().push_back(index);
      continue;
    }
    lines.push_back({index});
    lineTop = word.top;
    lineBottom = word.bottom;
  }
  for (auto& line : lines) {
    std::stable_sort(line.begin(), line.end(), [&](std::size_t a, std::size_t b) { return words[a].left < words[b].left; });
  }
  return lines;
}

TextLine makeLine(const std::vector<TextWord>& words, const std::vector<std::size_t>& indices) {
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
  for (const auto& indices : groupLines(words)) lines.push_back(makeLine(words, indices));
  return lines;
}

}  // namespace tessaly
