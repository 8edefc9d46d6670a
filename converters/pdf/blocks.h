// SPDX-License-Identifier: GPL-3.0-or-later
// Splits the words of a page into blocks in reading order by recursive cuts along empty
// bands: columns are read left to right, a block above another first, and tables row by
// row with every cell a block of its own.
#pragma once

#include <vector>

#include "converters/pdf/textword.h"

namespace tessaly {

// How a block begins relative to the block read before it.
enum class BlockStart {
  Page,    // first block of a page
  Column,  // top of a new column (text may run on from the previous column)
  Gap,     // below an empty band or beside a cell (a new paragraph)
};

struct TextBlock {
  BlockStart start = BlockStart::Gap;
  std::vector<TextWord> words;
};

// Blocks of words in reading order; every word lands in exactly one block. Words must
// have finite coordinates with left <= right and top <= bottom.
std::vector<TextBlock> splitIntoBlocks(std::vector<TextWord> words);

}  // namespace tessaly
