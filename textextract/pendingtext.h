// SPDX-License-Identifier: GPL-3.0-or-later
// The pending-sentence buffer of one reader call: its write cursor, the tail of the
// sentence list and the count of attempted breaks. Internal to the readers.
#pragma once

#include <cstddef>

#include "engine/records.h"
#include "textextract/sentences.h"

namespace tessaly {

class PendingText {
 public:
  // buffer must hold kReaderBufferSize bytes and outlive this object.
  PendingText(DocumentRecord& doc, char* buffer)
      : doc_(doc), start_(buffer), cursor_(buffer) {}

  // REQUIRES: length() < kReaderBufferSize - 1 (the readers stop before that).
  void append(int byte) { *cursor_++ = static_cast<char>(byte); }

  // Hands the pending text to addSentence and counts the attempt, accepted or not.
  void attemptBreak() {
    ++attempts_;
    addSentence(doc_, tail_, start_, cursor_);
  }

  // Bytes pending between the buffer start and the write cursor.
  std::size_t length() const { return static_cast<std::size_t>(cursor_ - start_); }
  int attempts() const { return attempts_; }

  char* start() { return start_; }
  // Discards the pending text (the title collection reuses the buffer).
  void reset() { cursor_ = start_; }

 private:
  DocumentRecord& doc_;
  SentenceRecord* tail_ = nullptr;
  char* start_;
  char* cursor_;
  int attempts_ = 0;
};

// Reading stops once the write cursor is this far beyond the buffer start.
inline constexpr std::size_t kMaxPendingBytes = 99998;

// The six white-space bytes of the C locale; bytes 128-255 never count.
inline bool isWhiteSpaceByte(int byte) {
  return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

}  // namespace tessaly
