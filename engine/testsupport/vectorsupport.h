// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the vector code: documents made from sentence texts or vectors.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/records.h"

namespace tessaly::testing {

// Appends a zero-filled sentence with the given text, as text extraction does.
inline SentenceRecord& appendSentence(DocumentRecord& document, const std::string& text) {
  auto sentence = std::make_unique<SentenceRecord>();
  sentence->text = text;
  SentenceRecord* raw = sentence.get();
  if (!document.firstSentence) {
    document.firstSentence = std::move(sentence);
  } else {
    SentenceRecord* tail = document.firstSentence.get();
    while (tail->next) tail = tail->next.get();
    tail->next = std::move(sentence);
  }
  ++document.sentenceCount;
  return *raw;
}

inline std::unique_ptr<DocumentRecord> makeDocument(const std::vector<std::string>& texts) {
  auto document = std::make_unique<DocumentRecord>("memory");
  for (const auto& text : texts) appendSentence(*document, text);
  return document;
}

inline std::vector<SentenceRecord*> sentencesOf(DocumentRecord& document) {
  std::vector<SentenceRecord*> sentences;
  for (SentenceRecord* s = document.firstSentence.get(); s; s = s->next.get()) {
    sentences.push_back(s);
  }
  return sentences;
}

inline int64_t weightSum(const BigramVector& vector) {
  int64_t sum = 0;
  for (int32_t w : vector) sum += w;
  return sum;
}

inline int nonZeroSlots(const BigramVector& vector) {
  int count = 0;
  for (int32_t w : vector) count += w != 0 ? 1 : 0;
  return count;
}

}  // namespace tessaly::testing
