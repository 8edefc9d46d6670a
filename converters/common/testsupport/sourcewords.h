// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: the words of a fixture's source text and of a converter's paragraphs,
// compared to check that a conversion lost, split, joined or reordered no text.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "textextract/latin1.h"

namespace tessaly::testsupport {

// The words of Latin-1 text: maximal runs of letters and digits (ASCII and the Latin-1
// letters), so punctuation, quote styles and markup never count, but a word split in
// two, two words run together or a replacement character do.
inline std::vector<std::string> latin1Words(std::string_view latin1) {
  std::vector<std::string> words;
  std::string word;
  for (char c : latin1) {
    const auto b = static_cast<unsigned char>(c);
    const bool letter = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                        (b >= 0xC0 && b != 0xD7 && b != 0xF7);
    if (letter) {
      word.push_back(c);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

inline std::vector<std::string> paragraphWords(const std::vector<std::string>& paragraphs) {
  std::vector<std::string> words;
  for (const std::string& paragraph : paragraphs) {
    std::vector<std::string> more = latin1Words(paragraph);
    words.insert(words.end(), more.begin(), more.end());
  }
  return words;
}

// UTF-8 text in Latin-1 as the converters map it (appendLatin1).
inline std::string utf8ToLatin1(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? b : b & (0xFF >> (length + 1));
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    i += length;
    appendLatin1(out, cp);
  }
  return out;
}

// The words a reader sees in a Markdown or CSV source file: a front matter block gives
// its title only, fenced div lines (":::") and list markers ("- ", "1. ") give nothing;
// headings' "#", table bars and emphasis marks are no words anyway.
inline std::vector<std::string> sourceWords(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line, text;
  bool frontMatter = false;
  bool first = true;
  while (std::getline(in, line)) {
    if (first && line == "---") {
      frontMatter = true;
    } else if (frontMatter) {
      if (line == "---") frontMatter = false;
      else if (line.rfind("title:", 0) == 0) text += line.substr(6) + "\n";
    } else if (line.rfind(":::", 0) != 0) {
      std::size_t at = line.find_first_not_of(' ');
      if (at != std::string::npos) {
        std::size_t marker = at;
        while (marker < line.size() && line[marker] >= '0' && line[marker] <= '9') ++marker;
        if (marker > at && marker < line.size() && line[marker] == '.') {
          line.erase(0, marker + 1);
        } else if (line.compare(at, 2, "- ") == 0) {
          line.erase(0, at + 2);
        }
      }
      text += line + "\n";
    }
    first = false;
  }
  return latin1Words(utf8ToLatin1(text));
}

}  // namespace tessaly::testsupport
