// SPDX-License-Identifier: GPL-3.0-or-later
// Engine records and constants: the document and sentence records that text extraction
// fills and the vector, scoring, index and summary code computes on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaly {

inline constexpr int kSymbolClasses = 57;
inline constexpr int kBigramSlots = kSymbolClasses * kSymbolClasses;  // 3249, slots 0..3248
inline constexpr int kIgnoredPair = 3249;  // bigramSlot result: pair not counted
inline constexpr int kOtherPair = 3250;    // bigramSlot result: counted under kOtherPairSlot
inline constexpr int kOtherPairSlot = 24 * kSymbolClasses + 24;  // 1392, the slot of «yy»
inline constexpr int32_t kWeightScale = 1000000;                 // parts per million
inline constexpr std::size_t kIdFieldSize = 24;                  // id holds at most 23 chars

// 3249 int32 weights indexed by bigram slot.
using BigramVector = std::array<int32_t, kBigramSlots>;

// One sentence of a document. Created zero-filled by addSentence; owned by its
// DocumentRecord through the firstSentence/next chain.
struct SentenceRecord {
  int32_t redundant = 0;  // set only by the summarizer
  int32_t score = 0;      // distance to a reference vector, 0..1,000,000, lower is closer
  std::string text;       // the sentence as extracted (no embedded zero bytes)
  BigramVector vector{};  // weights of this sentence alone
  std::unique_ptr<SentenceRecord> next;  // next sentence in text order
  int32_t chosen = 0;     // set only by the summarizer

  // Sentence records live in the sentence pool (engine/sentencepool.h): a long document
  // holds thousands of them, and the pool's huge-page blocks spare most page faults.
  static void* operator new(std::size_t bytes);
  static void operator delete(void* storage) noexcept;
};

// A node of DocumentRecord::sortedSentences. Refers to, never owns, a sentence of the
// same record.
struct RankedNode {
  int32_t excluded = 0;  // used only by the summarizer; 0 when rankSentences creates it
  SentenceRecord* sentence = nullptr;
};

// One document being indexed, searched or summarized. Default construction is the
// zero-filled record; the creator sets path. Destruction releases the sentences
// iteratively, so very long sentence lists cannot exhaust the stack.
struct DocumentRecord {
  std::string path;                        // source document; textExtract opens it
  std::array<char, kIdFieldSize> id{};     // zero-terminated, at most 23 characters
  std::optional<std::string> title;        // HTML title found by text extraction, or none
  std::unique_ptr<SentenceRecord> firstSentence;  // sentences in text order
  int32_t distance = 0;
  int32_t weightSum = 0;
  int32_t sentenceCount = 0;
  int32_t minScore = 0;
  int32_t levelScore = 0;
  BigramVector vector{};  // weights of the whole text
  int32_t language = 0;   // 0: primary (German) profile fits best, 1: secondary (English)
  int32_t reserved1 = 0;
  int32_t reserved2 = 0;
  std::vector<RankedNode> sortedSentences;  // ascending by score (rankSentences)
  // Set by text extraction when a reader's limits stopped it before the document's end,
  // so the sentences are those of its first part only. Not stored in any index file.
  bool readInPart = false;

  DocumentRecord() = default;
  explicit DocumentRecord(std::string documentPath) : path(std::move(documentPath)) {}
  DocumentRecord(const DocumentRecord&) = delete;
  DocumentRecord& operator=(const DocumentRecord&) = delete;
  ~DocumentRecord() { releaseSentences(); }

  // Frees the ranked list and every sentence; sentenceCount becomes 0.
  void releaseSentences();
  // Frees the ranked list only; the sentences stay.
  void releaseRankedList() { sortedSentences.clear(); }
  // Returns the record to its zero-filled state (all fields, vector included).
  void clear();

  // Sets id from text, cut to 23 characters.
  void setId(const std::string& text);
  std::string idText() const { return std::string(id.data()); }
};

}  // namespace tessaly
