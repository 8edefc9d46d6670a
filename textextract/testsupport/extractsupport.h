// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the text extraction tests: a scratch folder that removes itself, file
// writing with exact bytes, the sentence texts of a record as a vector, and Latin-1 text
// re-encoded as UTF-8 or UTF-16.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/records.h"
#include "platform/testsupport/scratchfolder.h"
#include "textextract/latin1.h"

namespace tessaly::testing {

inline std::vector<std::string> sentenceTexts(const DocumentRecord& doc) {
  std::vector<std::string> texts;
  for (const SentenceRecord* s = doc.firstSentence.get(); s != nullptr; s = s->next.get()) {
    texts.push_back(s->text);
  }
  return texts;
}

inline std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Latin-1 bytes as UTF-8 (every byte is its own code point).
inline std::string latin1AsUtf8(const std::string& latin1) { return latin1ToUtf8(latin1); }

// Latin-1 bytes as UTF-16 with a byte-order mark, little or big endian.
inline std::string latin1AsUtf16(const std::string& latin1, bool littleEndian) {
  std::string utf16 = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : latin1) {
    if (littleEndian) {
      utf16 += c;
      utf16 += '\0';
    } else {
      utf16 += '\0';
      utf16 += c;
    }
  }
  return utf16;
}

}  // namespace tessaly::testing
