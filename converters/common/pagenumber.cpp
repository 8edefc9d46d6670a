// SPDX-License-Identifier: GPL-3.0-or-later
// Page-number recognition shared by the header/footer handling of both converters.
#include "converters/common/pagenumber.h"

#include <array>
#include <cctype>
#include <string>

namespace tessaly {
namespace {

// Decides whether a line is only a page number by cutting it into lower-case tokens. Each token
// must be a number or one of the words below, and the first other token rejects the line. Stray
// marks between tokens are skipped, and the count of numbers decides at the end.
constexpr std::array<std::string_view, 6> kPageWords = {"seite", "page", "s.", "p.", "von", "of"};

bool isMark(char c) {
  return c == '-' || c == '/' || c == '|' || c == '(' || c == ')' || c == '[' || c == ']' || c == '.';
}

}  // namespace

bool isPageNumberText(std::string_view text) {
  int numbers = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || (isMark(text[at]) && (at + 1 >= text.size() || !std::isalpha(static_cast<unsigned char>(text[at + 1]))))) {
      ++at;
      continue;
    }
    // A slash or bar also ends a token, so "3/10" gives the two numbers 3 and 10.
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '/' && text[end] != '|') ++end;
    if (end == at) ++end;  // a lone "/" or "|" before a letter is a token of its own
    std::string token;
    for (std::size_t i = at; i < end; ++i) token.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[i]))));
    // A final dot goes only from tokens longer than two characters: "12." becomes "12", while "s."
    // and "p." still match kPageWords.
    while (!token.empty() && (token.back() == '-' || token.back() == ')' || token.back() == ']' ||
                              (token.back() == '.' && token.size() > 2)))
      token.pop_back();
    at = end;
    if (token.empty()) continue;
    bool digits = true;
    for (char c : token) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (digits) {
      ++numbers;
      continue;
    }
    bool known = false;
    for (std::string_view word : kPageWords) known = known || token == word;
    if (!known) return false;
  }
  // Rejects "Seite" with no number and "1 2 3" with three.
  return numbers >= 1 && numbers <= 2;
}

}  // namespace tessaly
