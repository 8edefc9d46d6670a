// SPDX-License-Identifier: GPL-3.0-or-later
// Summary output into the caller's buffer.
#include "summarizer/summaryoutput.h"

#include <cstdio>
#include <limits>

#include "summarizer/summaryconstants.h"

namespace tessaly {

// A null buffer or a negative size is treated as size 0, so nothing is ever stored. remaining_ is
// initialised from size_, which works because size_ is declared before it.
SummaryWriter::SummaryWriter(char* out, int size)
    : out_(out), size_(out == nullptr || size < 0 ? 0 : size), remaining_(size_) {
  if (size_ > 0) out_[0] = '\0';
}

bool SummaryWriter::hasRoom() const { return remaining_ > kOutputReserve; }

void SummaryWriter::put(char c) {
  // The remaining count already keeps every write well inside the buffer; this check
  // makes that a guarantee rather than a consequence of the arithmetic.
  if (length_ + 1 < size_) {
    out_[length_++] = c;
    out_[length_] = '\0';
  }
}

// With 3000 bytes and a text of 3500, the loop stops after 2980 bytes, when remaining_ reaches 20;
// the separator then takes it to 18.
void SummaryWriter::writeSentence(const std::string& text) {
  for (std::size_t i = 0; i < text.size() && hasRoom(); ++i) {
    put(text[i]);
    --remaining_;
  }
  put('\n');
  put('\n');
  // Counted even if put() dropped the bytes, so remaining_ can fall below zero; hasRoom() then
  // simply stays false.
  remaining_ -= 2;
}

void SummaryWriter::writePercentage(int32_t value) {
  // The longest line, "-2147483648 %\n", has 14 characters.
  char line[32];
  const int count = std::snprintf(line, sizeof line, "%d %%\n", static_cast<int>(value));
  for (int i = 0; i < count; ++i) put(line[i]);
  remaining_ -= count;
}

// Does not give the bytes back to remaining_, so it belongs after the last write.
void SummaryWriter::removeLastSeparator() {
  length_ = length_ >= 2 ? length_ - 2 : 0;
  if (size_ > 0) out_[length_] = '\0';
}

int32_t relativeSimilarity(int32_t value, int32_t level, int32_t best) {
  if (best == level) return kUndefinedPercentage;
  // Lower scores are better, so both differences are usually negative: value 200, level 400, best
  // 100 gives -20000 / -300 = 66.
  const int64_t ratio = (int64_t{value} - level) * 100 / (int64_t{best} - level);
  if (ratio > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (ratio < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(ratio);
}

void writeDocumentOrder(const DocumentRecord& document, SummaryWriter& writer) {
  for (const SentenceRecord* sentence = document.firstSentence.get();
       sentence != nullptr && writer.hasRoom(); sentence = sentence->next.get()) {
    if (sentence->chosen && sentence->text.size() <= kLongestSentence) {
      writer.writeSentence(sentence->text);
    }
  }
}

bool writeBestFirst(const DocumentRecord& document, const DocumentRecord& reference,
                    int quota, int similarity, int documentSimilarity, bool quiet,
                    SummaryWriter& writer) {
  // The reference's level score is 0 % and its best sentence 100 %.
  const int32_t level = reference.levelScore;
  const int32_t best = reference.minScore;
  const int32_t documentSim = relativeSimilarity(document.distance, level, reference.distance);
  // Without ranked sentences only the document check counts, and front() must not be called.
  if (document.sortedSentences.empty()) return documentSim >= documentSimilarity;
  if (relativeSimilarity(document.sortedSentences.front().sentence->score, level, best) <
          similarity ||
      documentSim < documentSimilarity) {
    return false;
  }
  int written = 0;
  int32_t previousScore = 0;
  for (const RankedNode& node : document.sortedSentences) {
    // Tested before the percentage line, so quota 0 writes nothing yet still returns true.
    if (written >= quota || !writer.hasRoom()) break;
    const SentenceRecord& sentence = *node.sentence;
    const int32_t sentenceSim = relativeSimilarity(sentence.score, level, best);
    if (sentenceSim < similarity) continue;
    if (!quiet) writer.writePercentage(sentenceSim);
    if (sentence.score != previousScore && sentence.text.size() <= kLongestSentence &&
        sentence.chosen) {
      writer.writeSentence(sentence.text);
      // Only written sentences use up the quota; a percentage line without its sentence does not.
      ++written;
    }
    previousScore = sentence.score;
  }
  return true;
}

}  // namespace tessaly
