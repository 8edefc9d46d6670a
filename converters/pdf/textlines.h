// Groups the words of one block into lines, top to bottom, each read left to right.
#pragma once

#include <cstddef>
#include <vector>

#include "converters/pdf/textword.h"

namespace tessaly {

// Word indices per line, lines ordered top to bottom and words left to right. A word
// joins a line when at least half of its height overlaps the line's vertical extent.
// Meant for a block without column gaps: words of two columns at one height would end
// up in one line.
std::vector<std::vector<std::size_t>> groupLines(const std::vector<TextWord>& words);

// The line made of words[indices...] (left to right): texts joined with a space where
// poppler saw one or the gap is wider than a sixth of the font size.
TextLine makeLine(const std::vector<TextWord>& words, const std::vector<std::size_t>& indices);

// groupLines and makeLine together.
std::vector<TextLine> buildLines(const std::vector<TextWord>& words);

// The median of values (0 for none); values is reordered.
double median(std::vector<double>& values);

}  // namespace tessaly
