// Helpers for the text extraction tests: a scratch folder that removes itself, file
// writing with exact bytes, and the sentence texts of a record as a vector.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/records.h"
#include "platform/scratchfolder.h"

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

}  // namespace tessaly::testing
