// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the summarizer tests: hand-made records and scratch folders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/records.h"
#include "platform/testsupport/scratchfolder.h"

namespace tessaly::testing {

// One hand-made sentence: its text, score and the non-zero weights of its vector.
struct SentencePlan {
  std::string text{};
  int32_t score = 0;
  std::vector<std::pair<int, int32_t>> weights{};
};

// A record holding the sentences in this order, sentenceCount set, no ranked list.
inline std::unique_ptr<DocumentRecord> makeDocument(const std::vector<SentencePlan>& plans) {
  auto document = std::make_unique<DocumentRecord>("hand-made");
  SentenceRecord* tail = nullptr;
  for (const SentencePlan& plan : plans) {
    auto sentence = std::make_unique<SentenceRecord>();
    sentence->text = plan.text;
    sentence->score = plan.score;
    for (const auto& [slot, weight] : plan.weights) sentence->vector[slot] = weight;
    SentenceRecord* added = sentence.get();
    if (tail == nullptr) {
      document->firstSentence = std::move(sentence);
    } else {
      tail->next = std::move(sentence);
    }
    tail = added;
    ++document->sentenceCount;
  }
  return document;
}

// The sentences of a record in document order.
inline std::vector<SentenceRecord*> sentencesOf(DocumentRecord& document) {
  std::vector<SentenceRecord*> sentences;
  for (SentenceRecord* s = document.firstSentence.get(); s != nullptr; s = s->next.get()) {
    sentences.push_back(s);
  }
  return sentences;
}

}  // namespace tessaly::testing
