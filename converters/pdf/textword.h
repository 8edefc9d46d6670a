// SPDX-License-Identifier: GPL-3.0-or-later
// Records of the PDF layout: a word with its box as poppler reports it, the box alone, a
// page of words, and a line of words. Coordinates are PDF points with y growing downwards.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

struct TextWord {
  std::string text;  // Latin-1, may end in a hyphen or soft hyphen (173)
  double left = 0, top = 0, right = 0, bottom = 0;
  double fontSize = 0;      // points; the box height stands in when the font gives none
  bool spaceAfter = false;  // poppler saw white space after the word
};

// A word's box and font size without its text: what the layout measures while it tries
// cuts, so that trying one copies no strings.
struct WordBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  double fontSize = 0;
};

struct PageText {
  double width = 0, height = 0;
  std::vector<TextWord> words;        // horizontal words, any order
  std::vector<std::string> otherText; // words of rotated text, in poppler's order
};

struct TextLine {
  std::string text;  // the words joined with single spaces where the gaps call for them
  double left = 0, top = 0, right = 0, bottom = 0;
  double fontSize = 0;  // the largest font size on the line
  double firstWordWidth = 0;  // width of the line's first word, points
};

}  // namespace tessaly
