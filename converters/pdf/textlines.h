// SPDX-License-Identifier: GPL-3.0-or-later
// Groups the words of one block into lines, top to bottom, each read left to right.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "converters/pdf/textword.h"

namespace tessaly {

// The lines of a set of words in one flat list: line i holds the word indices
// order[starts[i]] up to (not including) order[starts[i + 1]].
struct LineRuns {
  std::vector<std::size_t> order;
  std::vector<std::size_t> starts{0};  // one more than there are lines
  std::size_t count() const { return starts.size() - 1; }
  std::size_t front(std::size_t line) const { return order[starts[line]]; }
  std::span<const std::size_t> line(std::size_t i) const {
    return std::span<const std::size_t>(order).subspan(starts[i], starts[i + 1] - starts[i]);
  }
};

// The lines of words, ordered top to bottom and each left to right. A word joins a line
// when at least half of its height overlaps the line's vertical extent. Meant for a
// block without column gaps: words of two columns at one height would end up in one
// line. Word is TextWord or WordBox; both give the same lines for the same boxes.
template <class Word>
LineRuns groupLines(const std::vector<Word>& words);

// The line made of words[indices...] (left to right): texts joined with a space where
// poppler saw one or the gap is wider than a sixth of the font size.
TextLine makeLine(const std::vector<TextWord>& words, std::span<const std::size_t> indices);

// groupLines and makeLine together.
std::vector<TextLine> buildLines(const std::vector<TextWord>& words);

// The median of values (0 for none); values is reordered.
double median(std::vector<double>& values);

}  // namespace tessaly
