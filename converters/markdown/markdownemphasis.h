// SPDX-License-Identifier: GPL-3.0-or-later
// Pairs the "*", "_" and "~" runs of a Markdown paragraph into emphasis and
// strikethrough, whose markers are dropped, and keeps the unpaired ones as text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessaly {

// Collects a paragraph's text pieces and delimiter runs in order, then resolves them.
// Resolving is linear in the number of runs (CommonMark's delimiter stack with its
// per-kind lower bounds).
class EmphasisRuns {
 public:
  void addText(std::string text);
  // A run of count times marker ('*', '_' or '~') between the characters before and
  // after it ('\n' at the start or end of the paragraph).
  void addDelimiters(char marker, std::size_t count, unsigned char before, unsigned char after);
  // The text with paired markers removed. Call once.
  std::string resolve();

 private:
  struct Piece {
    std::string text;      // a text piece when marker is 0
    char marker = 0;
    std::size_t count = 0;        // markers left
    std::size_t original = 0;     // markers in the run as written
    bool canOpen = false;
    bool canClose = false;
  };
  std::vector<Piece> pieces_;
};

}  // namespace tessaly
