// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the converters' fixtures: reading a file whole, and the words of a
// text in Latin-1, so that a conversion can be checked against the text it was made of.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "textextract/latin1.h"

namespace tessaly::testing {

// The bytes of the file at path; empty when it cannot be read.
inline std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// UTF-8 text transliterated into Latin-1 the way the converters do it.
inline std::string latin1FromUtf8(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? b : b & (0xFF >> (length + 1));
    for (int k = 1; k < length && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    appendLatin1(out, cp);
  }
  return out;
}

// The words of Latin-1 text in order: maximal runs of ASCII letters and digits and of the
// Latin-1 letters (192..255 but for the signs of multiplication and division).
inline std::vector<std::string> latin1Words(const std::string& latin1) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : latin1) {
    auto c = static_cast<unsigned char>(ch);
    bool letter = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    if (letter) {
      word += ch;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The words of paragraphs taken one after another (a paragraph end separates words).
inline std::vector<std::string> paragraphWords(const std::vector<std::string>& paragraphs) {
  std::string joined;
  for (const std::string& p : paragraphs) joined += p + "\n";
  return latin1Words(joined);
}

}  // namespace tessaly::testing
