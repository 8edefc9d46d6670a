// SPDX-License-Identifier: GPL-3.0-or-later
// Visible first line of an item's markup, for the plain list pane.
#include "finder/win/itemtext.h"

#include <cctype>
#include <cstdlib>

namespace tessaly {
namespace {

// Tags that start a new line in the page: the item's details begin with one, so the
// text before it is the item's first line.
bool startsBlock(std::string_view tag) {
  std::string name;
  for (char c : tag) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return name == "DIV" || name == "TABLE" || name == "TR" || name == "P" || name == "BR";
}

// Decodes the reference at text[0] ('&'); gives its character and length, or length 0.
std::size_t decodeReference(std::string_view text, char& decoded) {
  const std::size_t end = text.find(';');
  if (end == std::string_view::npos || end > 10) return 0;
  const std::string_view name = text.substr(1, end - 1);
  if (name == "amp") decoded = '&';
  else if (name == "lt") decoded = '<';
  else if (name == "gt") decoded = '>';
  else if (name == "quot") decoded = '"';
  else if (name == "nbsp") decoded = ' ';
  else if (name.size() >= 2 && name[0] == '#') {
    char* stop = nullptr;
    const std::string digits(name.substr(1));
    const long code = std::strtol(digits.c_str(), &stop, 10);
    if (*stop != '\0' || code <= 0 || code > 255) return 0;
    decoded = static_cast<char>(static_cast<unsigned char>(code));
  } else {
    return 0;
  }
  return end + 1;
}

}  // namespace

std::string itemVisibleText(std::string_view html) {
  std::string text;
  for (std::size_t i = 0; i < html.size();) {
    const char c = html[i];
    if (c == '<') {
      const std::size_t close = html.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = html.substr(i + 1, close - i - 1);
        if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
        if (html[i + 1] != '/' && startsBlock(tag)) break;
        i = close + 1;
        continue;
      }
    } else if (c == '&') {
      char decoded = 0;
      if (std::size_t length = decodeReference(html.substr(i), decoded); length > 0) {
        text += decoded;
        i += length;
        continue;
      }
    }
    text += c;
    ++i;
  }
  // One blank for each run of white space, none at the ends.
  std::string folded;
  for (char c : text) {
    const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (blank) {
      if (!folded.empty() && folded.back() != ' ') folded += ' ';
    } else {
      folded += c;
    }
  }
  if (!folded.empty() && folded.back() == ' ') folded.pop_back();
  return folded;
}

}  // namespace tessaly
