// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the chunk loop of the Windows PDF converter over a document filter that
// answers anything: chunk kinds, breaks, text pieces of any length and count (also more
// than the buffer holds), failures. The loop must end, never report a failure as
// converted, and hand on only paragraphs without line breaks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "converters/filter/chunktext.h"

namespace {

// Reads its answers from the fuzz input; once the input is used up it reports the end.
class ScriptedFilter : public tessaly::ChunkedDocument {
 public:
  ScriptedFilter(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  tessaly::ChunkStep nextChunk() override {
    tessaly::ChunkStep step;
    if (at_ >= size_) return step;  // kind End
    const uint8_t code = data_[at_++];
    step.kind = static_cast<tessaly::ChunkStep::Kind>(code % 6);
    step.breakBefore = static_cast<tessaly::ChunkBreak>((code / 6) % 5);
    if (step.kind == tessaly::ChunkStep::Kind::Locked ||
        step.kind == tessaly::ChunkStep::Kind::Failed) {
      step.failure = "scripted failure";
    }
    return step;
  }

  tessaly::TextPiece nextText(std::span<char16_t> buffer) override {
    tessaly::TextPiece piece;
    if (at_ + 2 > size_) return piece;  // kind End
    const uint8_t code = data_[at_++];
    piece.kind = static_cast<tessaly::TextPiece::Kind>(code % 4);
    // Now and then a count beyond the buffer, as a faulty filter might claim.
    std::size_t count = data_[at_++];
    if (code & 0x80) count = buffer.size() + count;
    piece.count = count;
    for (std::size_t i = 0; i < count && i < buffer.size(); ++i) {
      if (at_ + 2 > size_) break;
      buffer[i] = static_cast<char16_t>(data_[at_] | (data_[at_ + 1] << 8));
      at_ += 2;
    }
    if (piece.kind == tessaly::TextPiece::Kind::Failed) piece.failure = "scripted failure";
    return piece;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

class CheckingSink : public tessaly::ParagraphSink {
 public:
  void add(std::string_view paragraph) override {
    if (paragraph.find_first_of("\r\n\v\f") != std::string_view::npos) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScriptedFilter filter(data, size);
  CheckingSink sink;
  const tessaly::ConversionOutcome outcome = tessaly::convertChunks(filter, sink);
  if (outcome.status != tessaly::ConversionStatus::Converted && outcome.message.empty()) {
    std::abort();  // every failure names its cause
  }
  return 0;
}
