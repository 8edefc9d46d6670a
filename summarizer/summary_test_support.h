// Helpers shared by the summarizer tests: hand-made records and scratch folders.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/records.h"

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

// A fresh folder under the temp directory, removed with the object.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name) {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("tessaly_summarizer_" + name + "_" + std::to_string(random()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes bytes to a file in the folder and returns its path.
  std::string write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace tessaly::testing
